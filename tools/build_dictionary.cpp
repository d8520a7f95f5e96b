// Builds a starter dictionary "klavo-<code>.db3" from plain UTF-8 texts:
// every word with its count, and every pair of words that follow each other
// with its count, in the `score` columns.
//
//   build_dictionary <code> <output.db3> <text>... [--min-words N]
//                    [--min-pairs N] [--max-words N]
#include <wx/ffile.h>
#include <wx/init.h>
#include <wx/string.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/prediction/dictionary_builder.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: build_dictionary <code> <output.db3> <text>... [--min-words N] [--min-pairs N] "
                 "[--max-words N]\n");
    return 2;
}

}  // namespace

// The exit code is 2 for a usage error, 1 when a text cannot be read or the database cannot be
// written, and 0 on success.
int main(int argc, char** argv) {
    wxInitializer init(argc, argv);
    if (!init.IsOk()) {
        std::fprintf(stderr, "build_dictionary: wxWidgets could not be initialised\n");
        return 1;
    }
    if (argc < 4) return usage();
    const wxString code = wxString::FromUTF8(argv[1]);
    const wxString output = wxString::FromUTF8(argv[2]);
    // wxString length counts characters, so the code must be exactly two characters, such as "de".
    if (code.length() != 2) return usage();

    DictionaryBuilder::Options options;
    std::vector<wxString> inputs;
    // Options may appear anywhere among the texts, and every other argument is a text path. For
    // example, "a.txt --min-words 3 b.txt" gives the inputs a.txt and b.txt and minWordCount 3.
    for (int i = 3; i < argc; ++i) {
        const char* a = argv[i];
        int* target = nullptr;
        if (std::strcmp(a, "--min-words") == 0)
            target = &options.minWordCount;
        else if (std::strcmp(a, "--min-pairs") == 0)
            target = &options.minPairCount;
        else if (std::strcmp(a, "--max-words") == 0)
            target = &options.maxWords;
        if (target) {
            // An option that is last, with no value after it, is a usage error. atoi turns a value
            // that is not a number into 0 without complaint.
            if (i + 1 >= argc) return usage();
            *target = std::atoi(argv[++i]);
            continue;
        }
        inputs.push_back(wxString::FromUTF8(a));
    }
    if (inputs.empty()) return usage();

    // All texts are added before anything is written, so one unreadable file ends the run with no
    // database written.
    DictionaryBuilder builder(code);
    for (const wxString& in : inputs) {
        wxFFile file(in, "rb");
        wxString text;
        if (!file.IsOpened() || !file.ReadAll(&text, wxConvUTF8)) {
            std::fprintf(stderr, "build_dictionary: cannot read %s\n",
                         static_cast<const char*>(in.utf8_str()));
            return 1;
        }
        builder.addText(text);
    }
    wxString error;
    if (!builder.write(output, options, &error)) {
        std::fprintf(stderr, "build_dictionary: %s\n", static_cast<const char*>(error.utf8_str()));
        return 1;
    }
    // The counts are what builder.words() and builder.pairs() hold after write.
    std::printf("%s: %zu words, %zu pairs\n", static_cast<const char*>(output.utf8_str()),
                builder.words().size(), builder.pairs().size());
    return 0;
}
