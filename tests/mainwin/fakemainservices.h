#pragma once

#include "global/applicationglobal.h"
#include "app/windows/form_mainservices.h"
#include "platform/core/exception.h"

#include <QStringList>

#include <functional>

// Services for the main window that record every call in order and answer
// as the test says: the data-store decision sets DecidedMode and fills
// Messages; the dialogues are recorded, never shown. Must outlive the
// window it serves.
struct FakeMainServices {
    QStringList Calls;
    int DecidedMode = ApplicationGlobal::DataStoreServer;
    QString DecisionError;        // not empty: the decision raises it (after setting the mode)
    QStringList DecisionMessages; // what the decision collects
    QStringList Messages;         // ConnectionMessages
    bool ConversionAnswer = true;
    QStringList ShownMessages;    // what the connection information was given
    QString ConnectionWindowError; // not empty: the connection window raises it
    QStringList Informed;         // texts of the window's information boxes
    std::function<void(bool lost)> ConnectionWatcher;   // what the window installed
    bool Unwatched = false;       // the window removed its watcher
    bool ServerBack = false;      // Reconnect's answer; true also tells the watcher
    bool CloseAnswer = true;      // ConfirmClose's answer

    TForm_MainServices Make()
    {
        TForm_MainServices s;
        s.ReadFormParameters = [this](QWidget *) { Calls << QStringLiteral("ReadFormParameters"); };
        s.WriteFormParameters = [this](QWidget *) { Calls << QStringLiteral("WriteFormParameters"); };
        s.DisplaySystemParameters = [this](const QString &) { Calls << QStringLiteral("DisplaySystemParameters"); };
        s.CheckScreenParameters = [this] { Calls << QStringLiteral("CheckScreenParameters"); };
        s.SetConnectionParameters = [this](const QString &file) {
            Calls << QStringLiteral("SetConnectionParameters ") + file;
        };
        s.SetDataStoreConnection = [this] {
            Calls << QStringLiteral("SetDataStoreConnection");
            ApplicationGlobal::DataStoreMode = DecidedMode;
            Messages = DecisionMessages;
            if (!DecisionError.isEmpty())
                throw core::Exception(DecisionError);
            return DecidedMode != ApplicationGlobal::DataStoreNone;
        };
        s.GetPhysicalSizesForTableCreation = [this] { Calls << QStringLiteral("GetPhysicalSizesForTableCreation"); };
        s.CheckLastDate = [this] { Calls << QStringLiteral("CheckLastDate"); };
        s.CheckDatabaseStructure = [this] { Calls << QStringLiteral("CheckDatabaseStructure"); };
        s.ConnectionMessages = [this] { return &Messages; };
        s.ConfirmConversion = [this](const QString &question) {
            Calls << QStringLiteral("ConfirmConversion");
            Calls << question;
            return ConversionAnswer;
        };
        s.PopulateServerTables = [this] { Calls << QStringLiteral("PopulateServerTables"); };
        s.CloseConnection = [this] { Calls << QStringLiteral("CloseConnection"); };
        s.ShowDemonstrationNotice = [this](QWidget *) { Calls << QStringLiteral("ShowDemonstrationNotice"); };
        s.ShowConnectionInformation = [this](QWidget *, const QStringList &messages) {
            Calls << QStringLiteral("ShowConnectionInformation");
            ShownMessages = messages;
            if (!ConnectionWindowError.isEmpty())
                throw core::Exception(ConnectionWindowError);
        };
        s.WatchConnection = [this](std::function<void(bool)> watcher) -> std::function<void()> {
            ConnectionWatcher = std::move(watcher);
            return [this] { Unwatched = true; };
        };
        s.Reconnect = [this] {
            Calls << QStringLiteral("Reconnect");
            if (ServerBack && ConnectionWatcher)
                ConnectionWatcher(false);
            return ServerBack;
        };
        s.ConfirmClose = [this] {
            Calls << QStringLiteral("ConfirmClose");
            return CloseAnswer;
        };
        s.GenerateXMLDataSets = [this] { Calls << QStringLiteral("GenerateXMLDataSets"); };
        s.ShowHelpContents = [this](const QString &folder) { Calls << QStringLiteral("ShowHelpContents ") + folder; };
        s.Information = [this](QWidget *, const QString &text) { Informed << text; };
        return s;
    }

    // The calls whose names are among `names`, in order.
    QStringList CallsOf(const QStringList &names) const
    {
        QStringList out;
        for (const QString &call : Calls)
            if (names.contains(call))
                out << call;
        return out;
    }
};
