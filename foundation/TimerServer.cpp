/*
 * Keeps five cells, each pairing a client with the timer id SetTimer returned for it. Add fills a
 * cell, OnTimer finds the cell by id through FindCell and calls its client, and Remove empties the
 * cell.
 */
#include "foundation/TimerServer.h"

#include "foundation/MainWindowHandle.h"

TimerServer::TimerServer(HWND window) : window_(window) {
    for (i32 i = 0; i < kCells; ++i) {
        cells_[i] = nullptr;
        ids_[i] = kFreeId;
    }
}

i32 TimerServer::Add(TimerClient* client, u32 periodMs) {
    if (client->cell_ < 0 || client->cell_ >= kCells) {
        i32 free = -1;
        for (i32 i = 0; i < kCells && free < 0; ++i)
            if (!cells_[i])
                free = i;
        if (free < 0) {
            MessageBoxA(mainWindowHandle, "Not Enough Cells", "TimerServer", MB_OK);
            return -1;
        }
        cells_[free] = client;
        client->cell_ = free;
    }
    UINT_PTR id = reinterpret_cast<UINT_PTR>(client);
    // SetTimer with an id the window already has replaces that timer, so a second Add changes the
    // period and takes no second cell.
    ids_[client->cell_] = SetTimer(window_, id, periodMs, nullptr);
    return 0;
}

void TimerServer::OnTimer(UINT_PTR id) {
    i32 cell;
    if (FindCell(&cell, id))
        cells_[cell]->OnTimer();
    else
        KillTimer(window_, id);
}

bool TimerServer::FindCell(i32* cell, UINT_PTR id) const {
    for (i32 i = 0; i < kCells; ++i)
        if (ids_[i] == id) {
            *cell = i;
            return true;
        }
    return false;
}

void TimerServer::Remove(TimerClient* client) {
    i32 cell = client->cell_;
    if (cell < 0 || cell >= kCells)
        return;
    client->cell_ = -1;
    if (cells_[cell]) {
        KillTimer(window_, ids_[cell]);
        cells_[cell] = nullptr;
        ids_[cell] = kFreeId;
    }
}
