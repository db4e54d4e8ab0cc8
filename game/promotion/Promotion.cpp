/*
 * Owns the lazily built instance until the program's static objects are destroyed.
 */
#include "game/promotion/Promotion.h"

std::unique_ptr<Promotion> Promotion::s_instance;

Promotion* Promotion::instance() {
    if (!s_instance) s_instance = std::make_unique<Promotion>();
    return s_instance.get();
}
