// Files built into the executable (see resources/resources.list).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace klavo {
namespace resources {

struct Blob {
    const unsigned char* data;
    std::size_t size;
    explicit operator bool() const { return data != nullptr && size > 0; }
};

// The built-in file of that resource name; {nullptr, 0} when there is none.
Blob find(const char* name);
std::vector<std::string> names();

}  // namespace resources
}  // namespace klavo
