// The built-in key tables as compiled, field by field, against the text dump
// recorded in tests/data/layout_tables_dump.txt.  Any change to any record
// of any table (a mask, a code, a label, a float's last bit, an element
// added or dropped) changes the dump.  A table edited on purpose is recorded
// again by copying the dump this test writes into the build folder when it
// fails (layout_tables_dump.txt there) over the recorded one, after reading
// the difference.
#include <gtest/gtest.h>

#include "core/keyboard/layout_tables.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Table {
    const char* name;
    const KeyTemplate* keys;
    int size;
};

// Every table of layout_tables.h with its array element count.
const Table kTables[] = {
    {"kUniversalKeys", kUniversalKeys, kUniversalKeysSize},
    {"kUniversalAbcKeys", kUniversalAbcKeys, kUniversalAbcKeysSize},
    {"kTabletKeys", kTabletKeys, kTabletKeysSize},
    {"kGermanKeys", kGermanKeys, kGermanKeysSize},
    {"kEnglishKeys", kEnglishKeys, kEnglishKeysSize},
    {"kDigitsKeys", kDigitsKeys, kDigitsKeysSize},
    {"kMacroKeys", kMacroKeys, kMacroKeysSize},
    {"kMediaKeys", kMediaKeys, kMediaKeysSize},
};

std::string hex(uint32_t value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", unsigned(value));
    return buf;
}

// Shortest text that reads back as the same float (no locale involved).
std::string number(float value) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// A string field in quotes, UTF-8; quote, backslash and control characters
// escaped; a null pointer as null.
std::string quoted(const wchar_t* text) {
    if (!text)
        return "null";
    std::string out = "\"";
    for (const wchar_t* p = text; *p; ++p) {
        uint32_t c = uint32_t(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", unsigned(c));
            out += buf;
        } else {
            appendUtf8(out, c);
        }
    }
    return out + "\"";
}

std::string record(const KeyTemplate& k) {
    std::string s;
    s += hex(k.layoutMask) + ' ' + hex(k.requireMask) + ' ' + hex(k.excludeMask) + ' ';
    s += (k.code < 0 ? std::to_string(k.code) : hex(uint32_t(k.code))) + ' ' + hex(k.scanCode) + ' ';
    s += quoted(k.label) + ' ' + quoted(k.labelShift) + ' ' + quoted(k.labelAltGr) + ' ';
    s += quoted(k.textId) + ' ' + hex(k.flags) + ' ' + hex(k.layer) + ' ';
    s += number(k.x) + ' ' + number(k.y) + ' ' + number(k.width) + ' ' + number(k.height) + ' ';
    s += std::to_string(k.scanGroup);
    return s;
}

std::string dumpTables() {
    std::string out =
        "# Built-in key tables, every array element: layoutMask requireMask excludeMask code\n"
        "# scanCode label labelShift labelAltGr textId flags layer x y width height scanGroup\n"
        "# (a negative code in decimal, floats as the shortest text that reads back the same)\n";
    for (const Table& t : kTables) {
        out += "\n" + std::string(t.name) + " " + std::to_string(t.size) + "\n";
        for (int i = 0; i < t.size; ++i)
            out += std::to_string(i) + ": " + record(t.keys[i]) + "\n";
    }
    return out;
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buf;
    buf << in.rdbuf();
    text = buf.str();
    return true;
}

// Line number (1-based) and text of the first line where the two differ.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream e(expected), a(actual);
    std::string le, la;
    for (int line = 1;; ++line) {
        bool he = bool(std::getline(e, le)), ha = bool(std::getline(a, la));
        if (!he && !ha)
            return "only in the line ends";
        if (!he || !ha || le != la) {
            return "line " + std::to_string(line) + "\n  recorded: " + (he ? le : "(end of file)") +
                   "\n  compiled: " + (ha ? la : "(end of file)");
        }
    }
}

TEST(LayoutTablesDump, CompiledTablesMatchTheRecordedDump) {
    const std::string recordedPath = KLAVO_SOURCE_DIR "/tests/data/layout_tables_dump.txt";
    const std::string actual = dumpTables();
    std::string recorded;
    bool haveRecorded = readFile(recordedPath, recorded);
    if (haveRecorded && recorded == actual)
        return;

    const std::string actualPath = KLAVO_BINARY_DIR "/layout_tables_dump.txt";
    std::ofstream(actualPath, std::ios::binary) << actual;
    ASSERT_TRUE(haveRecorded) << "no recorded dump at " << recordedPath << "; the compiled tables are in "
                              << actualPath;
    FAIL() << "the compiled key tables differ from " << recordedPath << " at "
           << firstDifference(recorded, actual) << "\nthe whole compiled dump is in " << actualPath;
}

}  // namespace
