/*
 * Creates the one shared set of entries on first use.
 */
#include "Forms/UtilityClasses/TransferActions.h"

TransferActions& TransferActions::instance()
{
    static TransferActions actions;
    return actions;
}
