#pragma once
// Hands the events of one widget to a controller, which is no QObject itself. The hook belongs to the
// widget and ends with it.
#include <QObject>
#include <functional>

class QEvent;

class EventHook : public QObject {
    Q_OBJECT
public:
    // `handler` answers whether it consumed the event; every other event goes on as usual.
    EventHook(QObject* target, std::function<bool(QEvent*)> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(QEvent*)> handler_;
};
