// Assembly of received bytes into lines: each read is appended behind the
// unfinished line carried over from the previous one.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace orvalen {

class LineAssembler {
  public:
    // Received data per buffer; one more byte holds the terminating zero. A
    // source read only now and then (junk, see the reader) still gives up to
    // this much a read, so that a sentence behind the junk is not held long.
    static constexpr std::size_t kDataCapacity = 256 * 1024;
    // An unfinished rest this long or longer cannot become a sentence: dropped.
    static constexpr std::size_t kCarryLimit = 100;

    // `readLimit`: the most a read may bring (up to kDataCapacity), for a
    // reader that wants its pieces small.
    explicit LineAssembler(std::size_t readLimit = kDataCapacity)
        : m_readLimit(std::clamp(readLimit, kCarryLimit, kDataCapacity)) {}

    // Forget any carried rest (a new port).
    void Clear() { m_carried = 0; }
    std::size_t Carried() const { return m_carried; }

    // Where the next read goes, and how many bytes it may take.
    char* ReadTarget() { return m_buffer.data() + m_carried; }
    std::size_t ReadRoom() const { return m_readLimit - m_carried; }

    // Takes `readCount` bytes written at ReadTarget(), gives every complete
    // line in order to `onLine` and keeps the unfinished rest when it may
    // still become a sentence. `onLine` receives the text from the line's
    // first byte up to the zero byte behind the data, so a line is the text
    // up to and including its line feed (and, if it takes a second argument,
    // the line itself). A zero byte among the data ends the text of its own
    // line only: the lines after it are given as usual. Returns how many
    // lines ended.
    template <class OnLine>
    std::size_t Commit(std::size_t readCount, OnLine&& onLine) {
        const std::size_t total = m_carried + std::min(readCount, ReadRoom());
        m_buffer[total] = '\0';
        std::size_t start = 0;
        std::size_t lineCount = 0;
        while (const void* found = std::memchr(m_buffer.data() + start, '\n', total - start)) {
            const char* text = m_buffer.data() + start;
            const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - text) + 1;
            if constexpr (std::is_invocable_v<OnLine&, const char*, std::string_view>) {
                onLine(text, std::string_view(text, end));
            } else {
                onLine(text);
            }
            start += end;
            ++lineCount;
        }
        const std::size_t rest = total - start;
        if (m_buffer[start] == '$' && rest < kCarryLimit) {
            std::memmove(m_buffer.data(), m_buffer.data() + start, rest);
            m_carried = rest;
        } else {
            m_carried = 0;
        }
        return lineCount;
    }

  private:
    std::array<char, kDataCapacity + 1> m_buffer{};
    std::size_t m_readLimit;
    std::size_t m_carried = 0;
};

}  // namespace orvalen
