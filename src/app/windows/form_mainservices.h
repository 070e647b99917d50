#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class QWidget;

// Everything the main window asks of the rest of the program, one call each,
// so that the window's own order and rules can be run against recorded
// answers. Program() wires each to the module or window that does the work;
// tests replace what they watch. Every member of Program() is set.
struct TForm_MainServices {
    // Window placement in the program's INI file.
    std::function<void(QWidget *window)> ReadFormParameters;
    std::function<void(QWidget *window)> WriteFormParameters;

    // The start-up steps of the window's creation.
    std::function<void(const QString &helpFile)> DisplaySystemParameters;
    std::function<void()> CheckScreenParameters;
    std::function<void(const QString &databaseFileName)> SetConnectionParameters;
    // The data-store decision: sets DataStoreMode, fills ConnectionMessages,
    // answers whether there is a data store.
    std::function<bool()> SetDataStoreConnection;
    std::function<void()> GetPhysicalSizesForTableCreation;
    std::function<void()> CheckLastDate;
    std::function<void()> CheckDatabaseStructure;

    // The first activation. ConnectionMessages: the decision's lines (the
    // main window empties them after showing them); null when there is no
    // database module.
    std::function<QStringList *()> ConnectionMessages;
    std::function<bool(const QString &question)> ConfirmConversion;   // OK: true
    std::function<void()> PopulateServerTables;
    std::function<void()> CloseConnection;
    std::function<void(QWidget *owner)> ShowDemonstrationNotice;
    std::function<void(QWidget *owner, const QStringList &messages)> ShowConnectionInformation;

    // A lost connection to the server: WatchConnection installs a watcher
    // told true when the connection is found lost and false when it is
    // back, and returns what removes it again (empty: nothing to remove).
    // Reconnect tries to connect again and applies the changes kept
    // pending; true when the connection is back. ConfirmClose: true when
    // the program may end (no change is kept pending, or the user agrees
    // to lose them).
    std::function<std::function<void()>(std::function<void(bool lost)> watcher)> WatchConnection;
    std::function<bool()> Reconnect;
    std::function<bool()> ConfirmClose;

    std::function<void()> GenerateXMLDataSets;
    // Opens the contents of the help in `helpFolder`.
    std::function<void(const QString &helpFolder)> ShowHelpContents;
    // A box with an OK button, for what the window tells the user itself.
    std::function<void(QWidget *owner, const QString &text)> Information;

    // The window each action opens, by the action's name ("Action_FormPlant").
    // Each opener shows its window modally, owned by the application, keeps
    // the window's global instance pointer while it is open and frees the
    // window afterwards, also when it fails. An action whose window is not
    // part of the program yet has no entry, and says so when chosen.
    std::map<QString, std::function<void(QWidget *owner)>> Windows;

    static TForm_MainServices Program();
};
