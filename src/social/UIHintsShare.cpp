/*
 * Ties a successful clipboard copy to the row's position. Sharing stores today's date and raises
 * the event, then HideCheck reads the date back and places the row; enabling the row runs the same
 * check.
 */
#include "social/UIHintsShare.h"

#include "data/PlayerData.h"
#include "platform/system/LocalDate.h"
#include "social/ShareButton.h"

void UIHintsShare::awake() {
    rc = &gameObject();
    localPos = gameObject().localPosition();
}

void UIHintsShare::shareOnFacebook() {
    if (!social::ShareGame(notice.get())) return;
    if (progress) {
        progress->SetPlayerDataString("LastShareDate",
                                      engine::LocalDate::format(engine::LocalDate::today(), "dd/MM/yyyy"));
        progress->WritePlayerData();
    }
    onShared.invoke(kShareHints);
    HideCheck();
}

void UIHintsShare::HideCheck() {
    if (!rc) return;
    std::string today = engine::LocalDate::format(engine::LocalDate::today(), "dd/MM/yyyy");
    std::optional<std::string> last;
    if (progress) last = progress->GetPlayerDataString("LastShareDate");
    bool sharedToday = last && *last == today;
    // Both places are computed from the saved localPos, so repeated checks do not add up: a row at
    // y = 100 goes to 2100 and stays there.
    rc->setLocalPosition(sharedToday ? localPos + engine::Vec3{0, kHiddenOffset, 0} : localPos);
}
