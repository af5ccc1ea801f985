/*
 * Keeps each bound indicator in step with its command's state. Append copies the current state
 * into a new indicator, and each switch stores the new state before walking the list with First,
 * Current and Next.
 */
#include "widgets/CommandDevices.h"

void Dev_DisEn_andIndsList::Append(Ind_DisEn* ind) {
    ListpT<Ind_DisEn>::Append(ind);
    // The indicator's flag is the inverse of the state: state 0 (disabled) gives disabled 1.
    const i32 disabled = state == 0 ? 1 : 0;
    if (ind->disabled != disabled) {
        ind->disabled = disabled;
        ind->Changed();
    }
}

void Dev_DisEn_andIndsList::Disable() {
    state = 0;
    // An empty list has no current entry, so returning here keeps the do-while from calling
    // Current on it.
    if (!First())
        return;
    do {
        Ind_DisEn* ind = Current();
        if (ind->disabled == 0) {
            ind->disabled = 1;
            ind->Changed();
        }
    } while (Next());
}

void Dev_DisEn_andIndsList::Enable() {
    state = 1;
    if (!First())
        return;
    do {
        Ind_DisEn* ind = Current();
        if (ind->disabled != 0) {
            ind->disabled = 0;
            ind->Changed();
        }
    } while (Next());
}

namespace {

void SetAll(Dev_OffOn_andIndsList& list, u8 value) {
    // Same guard as Disable: an empty list leaves the walk before the first Current.
    if (!list.First())
        return;
    do {
        Ind_OffOn* ind = list.Current();
        ind->on = value;
        ind->Changed();
    } while (list.Next());
}

}  // namespace

void Dev_OffOn_andIndsList::Append(Ind_OffOn* ind) {
    ListpT<Ind_OffOn>::Append(ind);
    const u8 on = state != 0 ? 1 : 0;
    if (ind->on != on) {
        ind->on = on;
        ind->Changed();
    }
}

void Dev_OffOn_andIndsList::SetOn() {
    state = 1;
    SetAll(*this, 1);
}

void Dev_OffOn_andIndsList::SetOff() {
    state = 0;
    SetAll(*this, 0);
}
