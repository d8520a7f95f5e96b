// Time to open the settings store on files of different shapes, against an
// ordinary Klavo.ini measured in the same run:
//
//   bench_config_load [--repeat N]
//
// Shapes: an ordinary file (the baseline), 10 MB of keys in one group, 10 MB
// of keys spread over 1000 groups, 10 MB of lines the reader does not
// understand, one line of 1 MB, and 10 MB of 64 KiB lines.  Prints the
// median of N openings (default 3) per shape and its ratio to the baseline.
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/config/config_store.h"
#include "core/config/global_settings.h"

namespace {

constexpr size_t kTenMegabytes = 10 * 1024 * 1024;

std::string ordinaryFile() {
    std::string s = "displaysplash=0\nlanguage=en\ndwelldelayms=700\n";
    for (const wxString& key : GlobalKeyboardSettings::keyOrder()) s += key.Mid(1).ToStdString() + "=1\n";
    s += "[profile_1]\nposx=10\nposy=20\nscalex=38\n[UI]\nmainx=100\nmainy=200\n[macrokeys]\n";
    for (int i = 0; i < 10; ++i)
        s += "label_0" + std::to_string(i) + "=Text\ntext_0" + std::to_string(i) + "=Hello\n";
    return s;
}

std::string repeatedLines(const std::function<std::string(size_t)>& line, size_t total) {
    std::string s = ordinaryFile();
    for (size_t i = 0; s.size() < total; ++i) s += line(i);
    return s;
}

double openMs(const wxString& path) {
    const auto start = std::chrono::steady_clock::now();
    {
        ConfigStore store("Klavo", "Norvex", path);
        GlobalKeyboardSettings settings;
        settings.read(store.config());
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    wxInitializer init;
    int repeat = 3;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--repeat") == 0) repeat = std::max(1, std::atoi(argv[i + 1]));

    struct Shape {
        const char* name;
        std::string text;
    };
    const std::string value(100, 'v');
    std::vector<Shape> shapes = {
        {"ordinary file (baseline)", ordinaryFile()},
        {"10 MB of keys in one group",
         repeatedLines([&](size_t i) { return "key_" + std::to_string(i) + "=" + value + "\n"; },
                       kTenMegabytes)},
        {"10 MB of keys in 1000 groups", repeatedLines(
                                             [&](size_t i) {
                                                 std::string s;
                                                 if (i % 100 == 0)
                                                     s = "[group_" + std::to_string(i / 100 % 1000) + "_" +
                                                         std::to_string(i) + "]\n";
                                                 return s + "key_" + std::to_string(i) + "=" + value + "\n";
                                             },
                                             kTenMegabytes)},
        {"10 MB of lines without '='",
         repeatedLines([&](size_t i) { return "junk " + std::to_string(i) + " " + value + "\n"; },
                       kTenMegabytes)},
        {"one line of 1 MB", ordinaryFile() + "text_09=" + std::string(1024 * 1024, 'x') + "\n"},
        {"10 MB of 64 KiB lines", repeatedLines(
                                      [&](size_t i) {
                                          return "k" + std::to_string(i) + "=" +
                                                 std::string(64 * 1024 - 20, 'y') + "\n";
                                      },
                                      kTenMegabytes)},
    };

    const wxString folder = wxFileName::CreateTempFileName("klavo-bench");
    wxRemoveFile(folder);
    wxMkdir(folder);
    const wxString path = folder + "/Klavo.ini";
    double baseline = 0;
    std::printf("%-32s %12s %10s\n", "shape", "median ms", "ratio");
    for (const Shape& shape : shapes) {
        std::vector<double> times;
        for (int r = 0; r < repeat; ++r) {
            // A fresh folder each time: a damaged file leaves its copy.
            wxDir::Remove(folder, wxPATH_RMDIR_RECURSIVE);
            wxMkdir(folder);
            std::ofstream(path.ToStdString(), std::ios::binary | std::ios::trunc) << shape.text;
            times.push_back(openMs(path));
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        if (baseline == 0) baseline = median;
        std::printf("%-32s %12.1f %10.1f\n", shape.name, median, median / baseline);
    }
    wxDir::Remove(folder, wxPATH_RMDIR_RECURSIVE);
    return 0;
}
