// Each line below throws on a status that cannot be read; the configure check names them all.
#include <filesystem>
#include <string>
bool f(const std::string& p) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(p, ec)) (void)e;
    std::filesystem::directory_iterator it(p);
    if (it->is_regular_file()) return true;
    return std::filesystem::exists(p);
}
