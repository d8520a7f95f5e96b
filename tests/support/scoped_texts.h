// Installs a TextManager with the built-in translation files for one
// language as the process-wide one while it lives.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/text/text_manager.h"
#include "support/temp_dir.h"

class ScopedTexts {
public:
    explicit ScopedTexts(const wxString& language) {
        EXPECT_TRUE(addBuiltInTranslations());
        TextManager::Options options;
        options.systemLocale = [] { return wxString("en_US"); };
        options.useBuiltInFiles = true;
        tm_ = std::make_unique<TextManager>(language, program_.path(), options);
        previous_ = textManager();
        setTextManager(tm_.get());
    }
    ~ScopedTexts() { setTextManager(previous_); }
    ScopedTexts(const ScopedTexts&) = delete;
    ScopedTexts& operator=(const ScopedTexts&) = delete;

private:
    TempDir program_;
    std::unique_ptr<TextManager> tm_;
    TextManager* previous_ = nullptr;
};
