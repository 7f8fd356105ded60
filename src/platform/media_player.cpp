/*
 * Turns the player's commands into backend calls, delivers their completion notices, and reads and
 * checks MIDI files. Each command first takes the Notify flag; a play that asked for a notice
 * leaves its run number in awaitingEnd_. Whatever ends the wait, be it a later play, a stop, an
 * open or the song's own end, removes that number and thereby earns the right to give the notice.
 * End reports pass through post_, so awaitingEnd_ is changed on the game's thread without a lock.
 * The in-memory backend at the end reads songs with the same file checks.
 */
#include "platform/media_player.h"

#include <algorithm>
#include <fstream>

namespace kiri {

namespace {

// No song of ours comes near this; a bigger file is refused unread.
constexpr std::streamoff kMaxSongBytes = 16 << 20;

using TBytes = std::span<const std::uint8_t>;

std::uint32_t be32(TBytes b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

unsigned be16(TBytes b, std::size_t at) {
    return static_cast<unsigned>(b[at] << 8 | b[at + 1]);
}

// Each byte gives seven bits, highest group first, and a set top bit means another byte follows:
// 0x81 0x48 is 1 << 7 | 0x48 = 200. On success, at stands just past the number.
bool readVarLen(TBytes b, std::size_t& at, std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= b.size()) return false;
        const std::uint8_t byte = b[at++];
        value = value << 7 | (byte & 0x7Fu);
        if (!(byte & 0x80)) return true;
    }
    return false;  // a number may take four bytes at most
}

// Walks every event of one track. Running status carries over meta events and
// system exclusive messages, as the players of such files allow.
bool walkTrack(TBytes track, const std::function<void(const TMidiEvent&)>& onEvent) {
    std::size_t at = 0;
    std::uint8_t status = 0;
    std::uint32_t tick = 0;
    std::uint32_t value = 0;
    while (at < track.size()) {
        // A delta time with no event after it fails too, so track[at] below is always inside the
        // track.
        if (!readVarLen(track, at, value) || at >= track.size()) return false;  // delta time
        tick += value;
        const std::uint8_t lead = track[at];
        if (lead == 0xFF || lead == 0xF0 || lead == 0xF7) {
            // A meta event has a type byte before its length; the system exclusive leads have the
            // length at once. For FF 2F 00, at steps to 2F, then to 00, and nothing is left to
            // skip.
            if (lead == 0xFF && ++at >= track.size()) return false;  // meta type
            ++at;
            // Comparing with the bytes that remain keeps at from passing the end of the track.
            if (!readVarLen(track, at, value) || value > track.size() - at) return false;
            at += value;
            continue;
        }
        if (lead & 0x80) {
            if (lead > 0xEF) return false;  // system common or real-time bytes in a file
            status = lead;
            ++at;
        } else if (status == 0) {
            return false;  // data byte without a status to run on
        }
        // The mask joins 0xC0 and 0xD0, the kinds with one data byte: 0xC5 and 0xD3 both give
        // 0xC0, while 0x93 gives 0x80 and so takes two.
        const std::size_t dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2;
        if (track.size() - at < dataBytes) return false;
        for (std::size_t i = 0; i < dataBytes; ++i)
            if (track[at + i] & 0x80) return false;
        onEvent({tick, status, track[at], dataBytes == 2 ? track[at + 1] : std::uint8_t{0}});
        at += dataBytes;
    }
    return true;
}

}  // namespace

EPlatformError deviceNotOpenError() {
    return EPlatformError("MCI デバイスが開かれていません。");
}

std::vector<std::uint8_t> readSongFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    in.seekg(0, std::ios::end);
    // A file that cannot be opened or measured ends up as -1. An empty file passes as size 0 and
    // is turned down later, by the MIDI check.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0 || size > kMaxSongBytes) throw fileOpenError(fileName);
    in.seekg(0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) throw fileOpenError(fileName);
    return bytes;
}

bool forEachMidiEvent(std::span<const std::uint8_t> file,
                      const std::function<void(const TMidiEvent&)>& onEvent) {
    static constexpr std::uint8_t kHeader[4] = {'M', 'T', 'h', 'd'};
    static constexpr std::uint8_t kTrack[4] = {'M', 'T', 'r', 'k'};
    // 14 bytes are the chunk's name and length (8) plus three two-byte fields (6), so the fixed
    // reads below stay in range.
    if (file.size() < 14 || !std::equal(kHeader, kHeader + 4, file.begin())) return false;
    const std::uint32_t headerLength = be32(file, 4);
    const unsigned format = be16(file, 8);
    const unsigned tracks = be16(file, 10);
    const unsigned division = be16(file, 12);
    // Format 2 (independent patterns) and time-code divisions are not played.
    if (headerLength < 6 || headerLength > file.size() - 8 || format > 1 || tracks == 0 ||
        division == 0 || division & 0x8000)
        return false;
    std::size_t at = 8 + std::size_t{headerLength};
    unsigned found = 0;
    // at never exceeds the file's size, which keeps the subtractions from wrapping. The walk ends
    // with the last track the header promised; bytes after it are not looked at.
    while (found < tracks) {
        if (file.size() - at < 8) return false;
        const std::uint32_t length = be32(file, at + 4);
        if (length > file.size() - at - 8) return false;
        const TBytes body = file.subspan(at + 8, length);
        if (std::equal(kTrack, kTrack + 4, file.begin() + static_cast<std::ptrdiff_t>(at))) {
            if (!walkTrack(body, onEvent)) return false;
            ++found;
        }  // chunks of other kinds are skipped, as the format asks
        at += 8 + std::size_t{length};
    }
    return true;
}

bool isPlayableMidi(std::span<const std::uint8_t> file) {
    return forEachMidiEvent(file, [](const TMidiEvent&) {});
}

// The end handler may run on another thread, so it holds copies of post and a weak pointer and
// leaves the player alone. Only the posted work locks the pointer.
TMediaPlayer::TMediaPlayer(TMusicBackend& backend, TPostFn post)
    : backend_(backend), post_(std::move(post)), self_(std::make_shared<TMediaPlayer*>(this)) {
    backend_.setEndHandler(
        [post = post_, weak = std::weak_ptr<TMediaPlayer*>(self_)](std::uint64_t run) {
            post([weak, run] {
                if (const auto self = weak.lock()) (*self)->runReachedEnd(run);
            });
        });
}

TMediaPlayer::~TMediaPlayer() {
    // Removed first: once this returns, no end report is running while the rest is torn down.
    backend_.setEndHandler({});
    backend_.close();
}

bool TMediaPlayer::takeNotify() {
    const bool notify = Notify;
    Notify = false;
    Wait = false;
    return notify;
}

// OnNotify is looked up when the notice runs, so a handler set after the command still receives
// it.
void TMediaPlayer::postNotice(TNotifyValue value) {
    post_([weak = std::weak_ptr<TMediaPlayer*>(self_), value] {
        const auto self = weak.lock();
        if (self && (*self)->OnNotify) (*self)->OnNotify(value);
    });
}

// True only for the call that removes the run, which keeps one request from getting two notices.
bool TMediaPlayer::forget(std::uint64_t run) {
    const auto it = std::find(awaitingEnd_.begin(), awaitingEnd_.end(), run);
    if (it == awaitingEnd_.end()) return false;
    awaitingEnd_.erase(it);
    return true;
}

void TMediaPlayer::ended(std::optional<std::uint64_t> run, TNotifyValue value) {
    if (run && forget(*run)) postNotice(value);
}

// Already posted work, so OnNotify is called directly. A run that was stopped or superseded
// meanwhile is no longer listed and stays silent.
void TMediaPlayer::runReachedEnd(std::uint64_t run) {
    if (forget(run) && OnNotify) OnNotify(TNotifyValue::Successful);
}

void TMediaPlayer::Open() {
    const bool notify = takeNotify();
    // Cleared before the backend is asked, so if open throws, Mode() reports NotOpen and no
    // success is posted.
    open_ = false;
    ended(backend_.close(), TNotifyValue::Aborted);
    backend_.open(FileName);
    open_ = true;
    if (notify) postNotice(TNotifyValue::Successful);
}

void TMediaPlayer::Play() {
    const bool notify = takeNotify();
    if (!open_) throw deviceNotOpenError();
    const std::optional<std::uint64_t> run = backend_.play();
    if (!run) {
        if (notify) postNotice(TNotifyValue::Failure);
        return;
    }
    // Must precede the push, or this play would supersede itself. If run 7 is still playing, its
    // earlier request gets Superseded and 7 is listed again for this one; a fresh run number finds
    // nothing to forget.
    ended(run, TNotifyValue::Superseded);
    if (notify) awaitingEnd_.push_back(*run);
}

void TMediaPlayer::Stop() {
    const bool notify = takeNotify();
    if (!open_) throw deviceNotOpenError();
    ended(backend_.stop(), TNotifyValue::Aborted);
    if (notify) postNotice(TNotifyValue::Successful);
}

TMPMode TMediaPlayer::Mode() const {
    if (!open_) return TMPMode::NotOpen;
    return backend_.playing() ? TMPMode::Playing : TMPMode::Stopped;
}

void TMediaPlayer::setVolume(int percent) {
    backend_.setVolume(percent);
}

void TFakeMusicBackend::open(const std::string& fileName) {
    // Closing first means a failed read leaves no song open.
    close();
    song_ = readSongFile(fileName);
    fileName_ = fileName;
}

std::optional<std::uint64_t> TFakeMusicBackend::close() {
    const std::optional<std::uint64_t> run = stop();
    fileName_.clear();
    song_.clear();
    return run;
}

std::optional<std::uint64_t> TFakeMusicBackend::play() {
    if (running_) return running_;
    if (fileName_.empty() || !isPlayableMidi(song_)) return std::nullopt;
    // The counter is never reset, not even by close, so a late report cannot match a newer run.
    running_ = ++lastRun_;
    return running_;
}

std::optional<std::uint64_t> TFakeMusicBackend::stop() {
    const std::optional<std::uint64_t> run = running_;
    running_.reset();
    return run;
}

bool TFakeMusicBackend::endSong() {
    if (!running_) return false;
    const std::uint64_t run = *running_;
    // Cleared before the handler is called, so the handler sees the song as stopped.
    running_.reset();
    if (endHandler_) endHandler_(run);
    return true;
}

}  // namespace kiri
