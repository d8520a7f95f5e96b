#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

#include "platform/x11/x11_sound.h"

using namespace klavo::platform;

// The built-in sounds reach the sound service as files of our own: written
// once per content, private to the user, complete.
TEST(X11Sound, DataIsKeptAsAPrivateFileOncePerContent) {
    const std::vector<std::uint8_t> a{'R', 'I', 'F', 'F', 1, 2, 3}, b{'R', 'I', 'F', 'F', 4, 5, 6};
    const std::string pa = sound::fileForData(a), pb = sound::fileForData(b);
    ASSERT_FALSE(pa.empty());
    ASSERT_FALSE(pb.empty());
    EXPECT_NE(pa, pb);
    EXPECT_EQ(sound::fileForData(a), pa);
    struct stat st;
    ASSERT_EQ(stat(pa.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 7);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::remove(pa.c_str());
    std::remove(pb.c_str());
    EXPECT_TRUE(sound::fileForData({}).empty());
}

TEST(X11Sound, MissingFileIsNotPlayed) {
    EXPECT_FALSE(sound::playFile("/nonexistent/click.wav"));
    EXPECT_FALSE(sound::playFile(""));
}
