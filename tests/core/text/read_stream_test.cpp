/*
 * Checks that readStream copies a whole wx input stream into a byte vector and returns false once
 * the data passes the limit, over empty input, a size exactly at the limit, one byte over, and a
 * long stream with no practical limit.
 */
#include "core/text/read_stream.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <string>
#include <vector>

namespace {

TEST(ReadStream, ReadsToTheEndWithinTheLimit) {
    struct Case {
        const char* name;
        size_t size;
        size_t limit;
        bool ok;
    };
    const Case cases[] = {
        {"empty", 0, 10, true},
        {"exactly the limit", 100000, 100000, true},
        {"one byte more", 100001, 100000, false},
        {"several buffers, no limit", 300000, std::numeric_limits<size_t>::max(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string data(c.size, 'x');
        // A repeating alphabet rather than one letter makes a misordered or repeated chunk show up
        // in the comparison.
        for (size_t i = 0; i < data.size(); ++i) data[i] = char('a' + i % 26);
        wxMemoryInputStream in(data.data(), data.size());
        std::vector<unsigned char> out = {1, 2, 3};  // emptied first
        EXPECT_EQ(readStream(in, out, c.limit), c.ok);
        if (c.ok) EXPECT_EQ(std::string(out.begin(), out.end()), data);
    }
}

}  // namespace
