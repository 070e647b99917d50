#pragma once

#include <QList>
#include <functional>

namespace tablemodules {

// Every table module of the program in the start-up order, with the
// program's global pointers set; destroyed in reverse order. The database
// module must exist first.
class AllTableModules {
public:
    AllTableModules();
    ~AllTableModules();
    AllTableModules(const AllTableModules &) = delete;
    AllTableModules &operator=(const AllTableModules &) = delete;

private:
    template <typename T>
    void add(T *&global)
    {
        global = new T;
        m_destroy.append([&global] {
            delete global;
            global = nullptr;
        });
    }
    QList<std::function<void()>> m_destroy;
};

} // namespace tablemodules
