// TStringList: an ordered list of text lines that loads from and saves to a text
// file (lines ended by CR LF on writing; CR LF, LF or CR on reading).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kiri {

class TStringList {
public:
    std::vector<std::string> strings;

    std::size_t count() const { return strings.size(); }
    std::string& operator[](std::size_t i) { return strings.at(i); }
    const std::string& operator[](std::size_t i) const { return strings.at(i); }
    void add(std::string line) { strings.push_back(std::move(line)); }
    void clear() { strings.clear(); }

    // Throws the platform's file-open error when the file cannot be read.
    void loadFromFile(const std::string& fileName);
    // Throws the platform's file-creation error when the file cannot be written.
    void saveToFile(const std::string& fileName) const;
};

}  // namespace kiri
