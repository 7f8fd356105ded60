/*
 * Writes and reads lines of raw bytes through C stdio, in binary mode so that line ends pass
 * untranslated. Write errors stay in the stream until close() throws them, while readLine() throws
 * its own.
 */
#include "platform/text_file.h"

#include "platform/errors.h"

namespace kiri {

std::string fileCreateMessage(const std::string& fileName) {
    return "ファイル " + fileName + " を作成できません";
}

TTextFileWriter::TTextFileWriter(const std::string& fileName)
    : fileName_(fileName), file_(std::fopen(fileName.c_str(), "wb")) {
    if (file_ == nullptr) throw EPlatformError(fileCreateMessage(fileName), fileName);
}

TTextFileWriter::~TTextFileWriter() {
    // Still open only if close() was never called; a failure here goes unreported.
    if (file_ != nullptr) std::fclose(file_);
}

void TTextFileWriter::writeLine(std::string_view line) {
    if (file_ == nullptr) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fwrite("\r\n", 1, 2, file_);
}

void TTextFileWriter::close() {
    if (file_ == nullptr) return;
    // Read before fclose, which ends the stream's life; fclose can itself fail while flushing
    // buffered bytes.
    const bool failed = std::ferror(file_) != 0;
    const bool closeFailed = std::fclose(file_) != 0;
    file_ = nullptr;
    if (failed || closeFailed) throw EPlatformError(fileCreateMessage(fileName_), fileName_);
}

TTextFileReader::TTextFileReader(const std::string& fileName)
    : fileName_(fileName), file_(std::fopen(fileName.c_str(), "rb")) {
    if (file_ == nullptr) throw fileOpenError(fileName);
}

TTextFileReader::~TTextFileReader() {
    std::fclose(file_);
}

bool TTextFileReader::eof() const {
    // Peeks one byte, then pushes it back for readLine().
    const int c = std::fgetc(file_);
    if (c == EOF) return true;
    std::ungetc(c, file_);
    return false;
}

std::string TTextFileReader::readLine() {
    std::string line;
    for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) {
        if (c == '\n') break;
        if (c == '\r') {
            const int next = std::fgetc(file_);
            // A lone CR ends the line too, so the byte after it goes back: "a\rb" reads as "a",
            // then "b".
            if (next != '\n' && next != EOF) std::ungetc(next, file_);
            break;
        }
        line += static_cast<char>(c);
    }
    if (std::ferror(file_)) throw EPlatformError(streamReadError().what(), fileName_);
    return line;
}

}  // namespace kiri
