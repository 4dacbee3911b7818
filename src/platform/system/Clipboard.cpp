/*
 * Passes text to one process-wide writer function that can be swapped, and answers false while
 * none is installed.
 */
#include "platform/system/Clipboard.h"

namespace engine {

namespace {

Clipboard::Writer& writer() {
    static Clipboard::Writer w;
    return w;
}

}  // namespace

bool Clipboard::setText(const std::string& text) { return writer() && writer()(text); }

void Clipboard::setWriter(Writer w) { writer() = std::move(w); }

}  // namespace engine
