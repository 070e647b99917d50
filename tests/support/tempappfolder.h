#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A throw-away application folder with DATA/, REPORT/ and HELP/ below it.
// While it lives, VERDANTA_HOME points at it, so the program's folder logic
// resolves into it. One per test class (create it in initTestCase()).
class TempAppFolder {
public:
    TempAppFolder();
    ~TempAppFolder();

    bool isValid() const { return m_dir.isValid(); }
    QString path() const;           // with a trailing '/'
    QString dataFolder() const;     // path() + "DATA/"
    QString databaseFile() const;   // dataFolder() + "VERDANTA.IB"

    // Copies the template database (built from db/schema.sql) into
    // DATA/VERDANTA.IB. Returns false with a reason when there is none.
    bool createDatabase(QString *reason = nullptr);

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
    bool m_hadHome = false;
};

// True when the embedded Firebird engine and the template database exist.
bool firebirdAvailable(QString *reason = nullptr);

} // namespace testsupport
