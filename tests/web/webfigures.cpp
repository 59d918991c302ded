// The desktop window's figures after a list of user actions, for the web
// face's tests: reads cases as JSON on stdin, an array of cases, each an
// array of actions, and writes for each case what the window then shows.
//   ["pump", 3]                       chooses the list's row 3
//   ["typepump", " a2c1637670080 "]   types into the list's text, then Enter
//   ["lifts", 0]                      clicks optAlzataGiro_0
//   ["type", "txtGiriMinuto", "3000"] empties the field by keys, types the text
//   ["key", "txtAngolo", "Enter"]     presses a key in a field
//   ["click", "cmdMMUp"]              clicks a button
// Each case starts from a window just opened. Boxes are answered with OK and
// noted with their title and text; a page printed on the window's printer
// (the tests' recording printer) is noted as the texts it printed.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextStream>
#include <cstdio>

#include "support/recordingservices.h"
#include "window/frmmain.h"

using namespace rotamet;

namespace {

template <class T>
T *control(QWidget &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        qFatal("no control named %s", qPrintable(name));
    return found;
}

void act(QWidget &window, const QJsonArray &action)
{
    const QString verb = action.at(0).toString();
    if (verb == QLatin1String("pump")) {
        auto *list = control<QComboBox>(window, QStringLiteral("cboCodice"));
        const int row = action.at(1).toInt();
        list->setCurrentIndex(row);
        emit list->activated(row);
    } else if (verb == QLatin1String("typepump")) {
        auto *list = control<QComboBox>(window, QStringLiteral("cboCodice"));
        QLineEdit *text = list->lineEdit();
        text->setFocus();
        text->selectAll();
        QTest::keyClick(text, Qt::Key_Backspace);
        QTest::keyClicks(text, action.at(1).toString());
        QTest::keyClick(text, Qt::Key_Return);
    } else if (verb == QLatin1String("lifts")) {
        QTest::mouseClick(control<QRadioButton>(window, QStringLiteral("optAlzataGiro_%1").arg(action.at(1).toInt())),
                          Qt::LeftButton);
    } else if (verb == QLatin1String("type")) {
        auto *field = control<QLineEdit>(window, action.at(1).toString());
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, action.at(2).toString());
    } else if (verb == QLatin1String("key")) {
        auto *field = control<QLineEdit>(window, action.at(1).toString());
        field->setFocus();
        const QString key = action.at(2).toString();
        QTest::keyClick(field, key == QLatin1String("Enter") ? Qt::Key_Return : Qt::Key_Backspace);
    } else if (verb == QLatin1String("click")) {
        QTest::mouseClick(control<QPushButton>(window, action.at(1).toString()), Qt::LeftButton);
    } else {
        qFatal("unknown action %s", qPrintable(verb));
    }
}

QJsonObject figures(QWidget &window, const RecordingServices &services)
{
    QJsonObject out;
    for (const char *name : {"txtGiriMinuto", "txtAngolo", "txtMillisecondi", "txtMillimetri"})
        out[QLatin1String(name)] = control<QLineEdit>(window, QLatin1String(name))->text();
    out[QStringLiteral("cboCodice")] = control<QComboBox>(window, QStringLiteral("cboCodice"))->currentText();
    for (int i = 0; i <= 14; ++i) {
        const QLabel *label = control<QLabel>(window, QStringLiteral("lblValori_%1").arg(i));
        out[label->objectName()] = label->text();
        out[label->objectName() + QStringLiteral(".title")] = label->toolTip();
    }
    const QLabel *lifts = control<QLabel>(window, QStringLiteral("lblEtichetta_4"));
    out[lifts->objectName()] = lifts->text();
    out[lifts->objectName() + QStringLiteral(".title")] = lifts->toolTip();
    out[QStringLiteral("lblComando_1")] = control<QLabel>(window, QStringLiteral("lblComando_1"))->text();
    QJsonArray boxes;
    for (const RecordingServices::Box &box : services.boxes)
        boxes.append(QJsonArray{box.title, box.text});
    out[QStringLiteral("boxes")] = boxes;
    // The printed page's texts, when "stampa" printed one.
    QJsonArray printed;
    for (const print::RecordingPrinter::Op &op : services.recordingPrinter.ops)
        if (op.name == "Print")
            printed.append(QString::fromStdString(op.text));
    if (!printed.isEmpty())
        out[QStringLiteral("page")] = printed;
    return out;
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return 1;
    const QJsonArray cases = QJsonDocument::fromJson(in.readAll()).array();
    QJsonArray results;
    for (const QJsonValue &c : cases) {
        RecordingServices services;
        FrmMain form{services};
        form.load();
        if (!QTest::qWaitForWindowActive(&form))
            qWarning("window not active");
        for (const QJsonValue &action : c.toArray())
            act(form, action.toArray());
        results.append(figures(form, services));
    }
    const QByteArray json = QJsonDocument(results).toJson(QJsonDocument::Compact);
    std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
    return 0;
}
