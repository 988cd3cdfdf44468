#include "text/utf32_detection.hpp"

#include <gtest/gtest.h>

#include <string>

namespace meridox {
namespace {

std::string asUtf32(const std::string& latin1, bool littleEndian)
{
    std::string wide;
    for (const char c : latin1) {
        wide += littleEndian ? std::string{c, '\0', '\0', '\0'} : std::string{'\0', '\0', '\0', c};
    }
    return wide;
}

TEST(Utf32Detection, FourFormsAndNoOther)
{
    const std::string header = "[REG1TEST;1]\r\nPCall=QQ0QQQ/P\r\nPWWLo=JN58TD\r\n";
    const struct {
        const char* what;
        std::string start;
        const char* iconvName;
    } cases[] = {
        {"little endian with mark", std::string("\xff\xfe\0\0", 4) + asUtf32(header, true),
         "UTF-32"},
        {"big endian with mark", std::string("\0\0\xfe\xff", 4) + asUtf32(header, false), "UTF-32"},
        {"little endian", asUtf32(header, true), "UTF-32LE"},
        {"big endian", asUtf32(header, false), "UTF-32BE"},
        {"little endian with a box line", std::string("\0\x25\0\0", 4) + asUtf32(header, true),
         "UTF-32LE"},
        {"code page 437", header, ""},
        {"UTF-16 little endian with mark", std::string("\xff\xfeR\0u\0", 6), ""},
        {"UTF-16 big endian", std::string("\0R\0u\0f\0z", 8), ""},
        {"empty", "", ""},
        {"NULs only", std::string(16, '\0'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(iconvNameOfUtf32(c.start), c.iconvName);
    }
}

}  // namespace
}  // namespace meridox
