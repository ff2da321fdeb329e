// Every caption of every window fits its control at the windows' font: the
// text of a button, check box or radio item fits its content area, and a
// label neither runs into another control nor out of its window.
#include "dialogs/MolSelectUnit.h"
#include "dialogs/ProgressUnit.h"
#include "dialogs/SceneSelectUnit.h"
#include "tests/gui/GuiTestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

using namespace rv::ui;
using namespace rv::ui::test;

namespace {

// The width the style leaves for a button's text.
int ContentWidth(QAbstractButton& button)
{
    // The option is filled from the button itself so that the style measures the same state and
    // text it would draw.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    // The push-button element is the default. Check boxes and radio buttons ask for their own
    // element, which leaves out the indicator.
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(&button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(&button))
        element = QStyle::SE_RadioButtonContents;
    return button.style()->subElementRect(element, &option, &button).width();
}

QString Where(const QWidget& control)
{
    // Only labels and buttons reach here, so anything that is not a QLabel is read as a
    // QAbstractButton.
    return control.window()->windowTitle() + ": " + control.objectName() + " '"
        + (qobject_cast<const QLabel*>(&control) ? static_cast<const QLabel&>(control).text()
                                                  : static_cast<const QAbstractButton&>(control).text())
        + "'";
}

// What does not fit, one line each.
QStringList CaptionProblems(QWidget& window)
{
    QStringList problems;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        // The text's advance at the button's own font, compared with the width the style leaves
        // for it.
        const int needed = button->fontMetrics().horizontalAdvance(button->text());
        if (needed > ContentWidth(*button))
            problems << Where(*button) + QString(" needs %1 px, has %2").arg(needed).arg(ContentWidth(*button));
    }
    for (QLabel* label : window.findChildren<QLabel*>()) {
        // The label's rectangle is mapped into window coordinates so that it can be tested against
        // the window's rect.
        const QRect place(label->mapTo(&window, QPoint(0, 0)), label->size());
        if (!window.rect().contains(place))
            problems << Where(*label) + " leaves its window";
        for (QWidget* other : window.findChildren<QWidget*>()) {
            // Only visible siblings with the same parent are compared. Other windows, the label
            // itself and nested children would otherwise count as collisions.
            if (other == label || other->isWindow() || !other->isVisibleTo(&window) || other->parentWidget() != label->parentWidget())
                continue;
            const QRect otherPlace(other->mapTo(&window, QPoint(0, 0)), other->size());
            if (place.intersects(otherPlace))
                problems << Where(*label) + " runs into " + other->objectName();
        }
    }
    return problems;
}

} // namespace

class CaptionsTest : public QObject {
    Q_OBJECT
private slots:
    // Test mode keeps QStandardPaths away from the user's real settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void everyCaptionFits();
};

void CaptionsTest::everyCaptionFits()
{
    Program program;
    // Starting the program builds all five windows that are checked below.
    program.start();
    AppWindows& windows = *program.windows;
    for (QWidget* window : std::initializer_list<QWidget*>{windows.MainForm.get(), windows.HeaderForm.get(),
                                                           windows.ProgressForm.get(), windows.SceneSelectForm.get(),
                                                           windows.MolSelectForm.get()}) {
        // Polishing applies the style and font before anything is measured; unpolished widgets can
        // report other sizes.
        window->ensurePolished();
        const QStringList problems = CaptionProblems(*window);
        // All problems of one window are reported together, joined into a single failure message.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }
}

QTEST_MAIN(CaptionsTest)
#include "CaptionsTest.moc"
