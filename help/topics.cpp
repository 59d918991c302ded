#include "help/topics.h"

#include <QMessageBox>
#include <QRegularExpression>
#include <QWidget>

#include "form/titles.h"
#include "help/topictable.h"

namespace rotamet::help {

namespace {

// "optAlzataGiro_2" is a member of the control array optAlzataGiro.
QString designName(const QString &objectName)
{
    static const QRegularExpression member(QStringLiteral("_\\d+$"));
    return QString(objectName).remove(member);
}

}  // namespace

std::span<const Page> pages() { return kPages; }
std::span<const Topic> controlTopics() { return kControls; }
std::span<const Topic> boxTopics() { return kBoxes; }

QUrl manualUrl(const QString &fileAndAnchor) { return QUrl(QStringLiteral("qrc:/manuale/") + fileAndAnchor); }

QUrl topicForBox(const QString &title)
{
    for (const Topic &t : kBoxes) {
        if (title == QString::fromUtf8(t.name))
            return manualUrl(QString::fromUtf8(t.section));
    }
    return manualUrl(QStringLiteral("messaggi.html"));
}

QUrl topicFor(const QWidget *focus)
{
    for (const QWidget *w = focus; w; w = w->parentWidget()) {
        if (const auto *box = qobject_cast<const QMessageBox *>(w))
            return topicForBox(box->windowTitle());
        const QString name = designName(w->objectName());
        for (const Topic &t : kControls) {
            if (name == QLatin1String(t.name))
                return manualUrl(QString::fromUtf8(t.section));
        }
    }
    return manualUrl(QString::fromUtf8(kPages[0].file));
}

}  // namespace rotamet::help
