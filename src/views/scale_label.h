#pragma once
// The label under the colour-scale slider. Parts of its text separated by tab characters are spread
// over its width, the first at the left edge and the last at the right edge, so they sit under the
// slider's ends and middle instead of at the font's far-apart tab stops. Other text shows as usual.
#include <QLabel>

class ScaleLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The parts between tab characters, or none when the text holds no tab.
    QStringList spread_parts() const;
    // The parts painted: all of them, or only the first and the last when the label is too narrow for all.
    QStringList parts_with_room() const;
};
