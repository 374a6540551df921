/*
 * Passes each event of the target to the handler, whose answer decides whether the target still
 * receives it.
 */
#include "cntlrs/event_hook.h"

EventHook::EventHook(QObject* target, std::function<bool(QEvent*)> handler)
    : QObject(target), handler_(std::move(handler)) {
    target->installEventFilter(this);
}

bool EventHook::eventFilter(QObject*, QEvent* event) { return handler_(event); }
