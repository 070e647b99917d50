// A stand-in for the program in the signal tests: a main window and, with
// "edit" as its argument, a window in front of it holding an edit that is
// not posted, whose closing asks "Close without posting?". The program's
// own signal handling ends it, with a one-second bound on the way down.
//
// It prints "ready" once up, "signal" when a termination signal reaches the
// event loop, "question" when the question shows, "armed"
// when the bound starts and "state <front window shown> <edit text>" when
// it reads "state" on its standard input; "ok" and "cancel" there press
// that button of the question on screen. It ends with 0 once its main
// window closed.
#include "app/windows/signalexit.h"
#include "platform/core/exitwatchdog.h"
#include "platform/core/terminationsignals.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <cstdio>

#include <unistd.h>

namespace {

void say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

// Ends the program when it closes, as the program's main window does.
class MainWindow : public QMainWindow {
protected:
    void closeEvent(QCloseEvent *event) override
    {
        QMainWindow::closeEvent(event);
        QCoreApplication::quit();
    }
};

class EditWindow : public QDialog {
public:
    explicit EditWindow(QWidget *owner) : QDialog(owner), edit(new QLineEdit(this))
    {
        (new QVBoxLayout(this))->addWidget(edit);
    }
    void done(int result) override
    {
        if (edit->isModified()) {
            QMessageBox box(QMessageBox::Question, QStringLiteral("Probe"), QStringLiteral("Close without posting?"),
                            QMessageBox::Ok | QMessageBox::Cancel, this);
            QTimer::singleShot(0, [] { say("question"); });
            if (box.exec() != QMessageBox::Ok)
                return;
        }
        QDialog::done(result);
    }
    QLineEdit *edit;
};

void press(QMessageBox::StandardButton which)
{
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
        box->button(which)->click();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    core::TerminationSignals termination;
    // Ahead of the program's own handler, whose question holds the slot
    // until it is answered.
    QObject::connect(&termination, &core::TerminationSignals::Requested, [] { say("signal"); });
    SignalExit signalExit(termination, [] {
        say("armed");
        core::ArmExitWatchdog(std::chrono::seconds(1), 1);
    });

    MainWindow main;
    main.show();
    signalExit.SetMainWindow(&main);
    EditWindow front(&main);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t size = ::read(STDIN_FILENO, buffer, sizeof buffer);
        for (const QByteArray &command : QByteArray(buffer, size > 0 ? int(size) : 0).split('\n')) {
            if (command == "ok")
                press(QMessageBox::Ok);
            else if (command == "cancel")
                press(QMessageBox::Cancel);
            else if (command == "state")
                say("state " + QByteArray(front.isVisible() ? "shown " : "closed ") + front.edit->text().toUtf8());
        }
    });
    if (QCoreApplication::arguments().contains(QStringLiteral("edit"))) {
        QTimer::singleShot(0, [&] {
            front.edit->setText(QStringLiteral("typed"));
            front.edit->setModified(true);
            QTimer::singleShot(0, [] { say("ready"); });
            front.exec();
        });
    } else {
        QTimer::singleShot(0, [] { say("ready"); });
    }
    return app.exec();
}
