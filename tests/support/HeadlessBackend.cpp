#include "support/HeadlessBackend.h"

#include "base/Utf8.h"

void HeadlessBackend::pressKeys(std::string_view utf8)
{
    for (char32_t c : decodeUtf8(utf8)) {
        if (c == U'\n' || c == U'\r')
            keys.push_back(Key::enter());
        else if (c == U'\b')
            keys.push_back(Key::backspace());
        else
            keys.push_back(Key::text(c));
    }
}

void HeadlessBackend::pressKey(Key key)
{
    keys.push_back(key);
}

void HeadlessBackend::typeLine(std::string_view utf8)
{
    pressKeys(utf8);
    keys.push_back(Key::enter());
}

void HeadlessBackend::present(const Screen& screen)
{
    lastScreen = screen;
    ++presents;
}

bool HeadlessBackend::refill()
{
    if (!keys.empty())
        return true;
    if (keySource) {
        if (std::optional<Key> key = keySource()) {
            keys.push_back(*key);
            return true;
        }
    }
    return false;
}

bool HeadlessBackend::waitForKey(std::optional<std::chrono::milliseconds> timeout)
{
    if (refill())
        return true;
    if (timeout) {
        paused += *timeout;
        return false;
    }
    throw InputClosed(0);
}

std::optional<Key> HeadlessBackend::takeKey()
{
    // A key source is a player who keeps typing, so a read without a wait gets a key too.
    if (!refill())
        return std::nullopt;
    Key key = keys.front();
    keys.pop_front();
    return key;
}

bool HeadlessBackend::showPicture(std::string_view file, std::chrono::seconds duration)
{
    pictureLog.push_back({ std::string(file), duration });
    return pictureSucceeds;
}
