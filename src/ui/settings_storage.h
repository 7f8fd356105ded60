// Where the player's settings and read pages are kept between runs: small named
// files in the player's configuration folder on the desktop, the browser's own
// storage in a browser, memory in the tests. The game reads them once at start
// and writes one whenever what it holds changes.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kiri {

// A file the storage cannot read or write; the text says why, for one line on
// standard error.
class ESettingsStorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TSettingsStorage {
public:
    // Nothing that is kept is larger than this.
    static constexpr std::size_t kMaxBytes = 64 * 1024;

    virtual ~TSettingsStorage() = default;
    // The bytes kept under `name`, or nothing when none are. Throws when they are
    // there but cannot be read, or are larger than kMaxBytes.
    virtual std::optional<std::string> load(const std::string& name) const = 0;
    // Keeps `bytes` under `name` in place of what was there. Throws when it
    // cannot; what was kept before is kept then.
    virtual void store(const std::string& name, std::string_view bytes) = 0;
    // How a message names the place of `name`.
    virtual std::string where(const std::string& name) const = 0;
};

// $XDG_CONFIG_HOME/kirimiya/, or ~/.config/kirimiya/ when that is not set (the
// home from $HOME, else from the user database); empty when neither is known.
// Ends with a separator.
std::string userSettingsFolder();

// Files in a folder, made when the first file is written. A file is replaced as
// the saves are: written in full beside it first, its old contents kept as
// NAME.bak, then put in place.
class TSettingsFolder final : public TSettingsStorage {
public:
    explicit TSettingsFolder(std::string folder);

    std::optional<std::string> load(const std::string& name) const override;
    void store(const std::string& name, std::string_view bytes) override;
    std::string where(const std::string& name) const override { return folder_ + name; }

private:
    std::string folder_;
};

// Kept in memory for as long as it lives: the tests, and a game that has no
// folder to keep its settings in.
class TMemorySettings final : public TSettingsStorage {
public:
    std::optional<std::string> load(const std::string& name) const override;
    void store(const std::string& name, std::string_view bytes) override;
    std::string where(const std::string& name) const override { return name; }

    std::map<std::string, std::string, std::less<>> files;
};

}  // namespace kiri
