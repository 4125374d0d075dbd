// The same queries with their error codes: the configure check lets them through.
#include <filesystem>
#include <string>
bool f(const std::string& p) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec))
        if (std::filesystem::is_regular_file(it->path(), ec)) return true;
    return std::filesystem::exists(p, ec);
}
