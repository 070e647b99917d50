#pragma once

class TTableModule;

namespace dataset {
class ClientDataSet;
}

// Scopes for the work of the table modules, so that a
// refusal part-way leaves the controls and flags as they were.

// The dataset's controls are disabled while it lives.
class ControlsDisabledScope {
public:
    explicit ControlsDisabledScope(dataset::ClientDataSet &dataSet);
    ~ControlsDisabledScope();
    ControlsDisabledScope(const ControlsDisabledScope &) = delete;
    ControlsDisabledScope &operator=(const ControlsDisabledScope &) = delete;

private:
    dataset::ClientDataSet &m_dataSet;
};

// The flag is set while it lives.
class FlagScope {
public:
    explicit FlagScope(bool &flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &m_flag;
};

// A module's dataset is open for a piece of work: opened (DataSetOpen) when
// it was closed, and closed again (DataSetClose) at the end, however the
// work ends.
class OpenForWorkScope {
public:
    explicit OpenForWorkScope(TTableModule &module);
    ~OpenForWorkScope();
    OpenForWorkScope(const OpenForWorkScope &) = delete;
    OpenForWorkScope &operator=(const OpenForWorkScope &) = delete;

private:
    TTableModule &m_module;
    bool m_wasOpen;
};
