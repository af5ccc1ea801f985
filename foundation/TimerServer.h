// One window's timers shared by up to five clients. A client's timer id is
// its own address; each WM_TIMER of the window is routed to the client whose
// cell holds that id.
#pragma once

#include "win/user.h"

class ITimerClient {
public:
    virtual void OnTimer() = 0;

protected:
    ~ITimerClient() = default;
};

class TimerServer;

class TimerClient : public ITimerClient {
public:
    explicit TimerClient(TimerServer* server) : server_(server) {}
    i32 Cell() const { return cell_; }
    TimerServer* Server() const { return server_; }

private:
    friend class TimerServer;
    i32 cell_ = -1;  // set by the server; -1 while the client has no cell
    TimerServer* server_;
};

class TimerServer {
public:
    static constexpr i32 kCells = 5;
    // Timer ids are client addresses, so they are pointer-sized; a free cell
    // holds this value.
    static constexpr UINT_PTR kFreeId = ~UINT_PTR{0};

    explicit TimerServer(HWND window);

    // Gives the client a cell (it keeps the one it has) and (re)starts its
    // timer with the period. With every cell taken: the "Not Enough Cells"
    // box under "TimerServer" and -1; otherwise 0.
    i32 Add(TimerClient* client, u32 periodMs);
    // For WM_TIMER of the window: runs the owning client, or kills a timer
    // that no cell holds.
    void OnTimer(UINT_PTR id);
    // The lowest cell holding the id.
    bool FindCell(i32* cell, UINT_PTR id) const;
    // Frees the client's cell and kills its timer; nothing for a client
    // without a cell.
    void Remove(TimerClient* client);

    HWND Window() const { return window_; }
    ITimerClient* CellClient(i32 cell) const { return cells_[cell]; }
    UINT_PTR CellTimerId(i32 cell) const { return ids_[cell]; }

private:
    HWND window_;
    ITimerClient* cells_[kCells];
    UINT_PTR ids_[kCells];
};
