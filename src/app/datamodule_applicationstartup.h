#pragma once

#include <QLocale>
#include <QObject>

// The start-up module: fills the program's folders, locale formats and
// picture masks (ApplicationGlobal) once, when the program starts, after the
// debug and database modules and before every entity module.
class TDataModule_ApplicationStartup : public QObject {
    Q_OBJECT
public:
    // `locale` is the one the formats come from: the system's by default.
    explicit TDataModule_ApplicationStartup(QObject *owner = nullptr, const QLocale &locale = QLocale::system());
    ~TDataModule_ApplicationStartup() override;

    void DataModuleCreate();

private:
    QLocale m_locale;
};

// The program's one instance; null before it is created and after it is gone.
extern TDataModule_ApplicationStartup *DataModule_ApplicationStartup;
