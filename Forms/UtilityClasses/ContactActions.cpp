/*
 * Holds the one shared action table, built on first use.
 */
#include "Forms/UtilityClasses/ContactActions.h"

ContactActions& ContactActions::instance()
{
    static ContactActions actions;
    return actions;
}
