// Assembly of received bytes into lines: each read is appended behind the
// unfinished line carried over from the previous one.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace orvalen {

class LineAssembler {
  public:
    // Received data per buffer; one more byte holds the terminating zero.
    static constexpr std::size_t kDataCapacity = 1024;
    // An unfinished rest this long or longer cannot become a sentence: dropped.
    static constexpr std::size_t kCarryLimit = 100;

    // Forget any carried rest (a new port).
    void Clear() { m_carried = 0; }
    std::size_t Carried() const { return m_carried; }

    // Where the next read goes, and how many bytes it may take.
    char* ReadTarget() { return m_buffer.data() + m_carried; }
    std::size_t ReadRoom() const { return kDataCapacity - m_carried; }

    // Takes `readCount` bytes written at ReadTarget(), gives every complete
    // line in order to `onLine` and keeps the unfinished rest when it may
    // still become a sentence. `onLine` receives the text from the line's
    // first byte up to the zero byte behind the data, so a line is the text
    // up to and including its line feed. Returns how many lines ended.
    template <class OnLine>
    std::size_t Commit(std::size_t readCount, OnLine&& onLine) {
        const std::size_t total = m_carried + std::min(readCount, ReadRoom());
        m_buffer[total] = '\0';
        std::size_t start = 0;
        std::size_t lineCount = 0;
        // strchr ends at the first zero byte: a zero among the data ends the
        // search there, as the terminator does.
        while (const char* lineFeed = std::strchr(m_buffer.data() + start, '\n')) {
            onLine(static_cast<const char*>(m_buffer.data() + start));
            start = static_cast<std::size_t>(lineFeed - m_buffer.data()) + 1;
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
    std::size_t m_carried = 0;
};

}  // namespace orvalen
