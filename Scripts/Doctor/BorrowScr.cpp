#include "Scripts/Doctor/BorrowScr.h"

#include "engine/reflect/ComponentType.h"

namespace dh {

const ComponentType<BorrowScr> borrowScrType{"BorrowScr", {Field("doorNum", &BorrowScr::doorNum)}};

}  // namespace dh
