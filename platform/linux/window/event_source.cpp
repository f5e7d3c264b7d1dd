#include "platform/linux/window/event_source.h"

namespace platform::window {
namespace {

std::unique_ptr<EventSource>& installed()
{
    static std::unique_ptr<EventSource> source;
    return source;
}

}  // namespace

EventSource& eventSource()
{
    if (!installed())
        installed() = createQtEventSource();
    return *installed();
}

EventSource& installEventSource(std::unique_ptr<EventSource> source)
{
    installed() = std::move(source);
    return *installed();
}

}  // namespace platform::window
