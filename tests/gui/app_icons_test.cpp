// The application icon: one picture per size, each decoded at its size.
#include <gtest/gtest.h>

#include <wx/icon.h>

#include "core/text/text_manager.h"
#include "gui/app/app_icons.h"

TEST(AppIcons, EverySizeIsThereAtItsSize) {
    ensureImageHandlers();
    const wxIconBundle& icons = appIcons();
    ASSERT_EQ(icons.GetIconCount(), sizeof(kAppIconSizes) / sizeof(kAppIconSizes[0]));
    for (int size : kAppIconSizes) {
        const wxIcon icon = icons.GetIcon(wxSize(size, size), wxIconBundle::FALLBACK_NONE);
        ASSERT_TRUE(icon.IsOk()) << size;
        EXPECT_EQ(icon.GetWidth(), size);
        EXPECT_EQ(icon.GetHeight(), size);
    }
}
