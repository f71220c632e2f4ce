// Icon ids: the numbers by which windows, tabs, lists and trees ask for
// their pictures, each named once here with what it shows. A picture is
// asked for only by one of these names (LoadResourceIcon), and every one of
// them has its picture: the program's icon comes from the icon theme, the
// others are drawn (toolkit/pictures/ResourceIcon).
#pragma once

// Every icon as X(name, number): the one list from which the ids and
// kIconIds are made.
#define TQ_ICON_IDS(X)                                                                                                 \
    X(Program, 128)       /* the program: its windows and dialogs */                                                 \
    X(AccountSets, 129)   /* the root of the account-set tree */                                                       \
    X(Report, 304)        /* a report sheet: the report module's tab, the report tree's root */                       \
    X(Electricity, 322)   /* the electricity module's tab */                                                           \
    X(Folder, 600)        /* a closed folder: an account set, a parent report */                                       \
    X(OpenFolder, 601)    /* the same folder opened */                                                                 \
    X(Calendar, 606)      /* table periods, branch companies */                                                        \
    X(Book, 608)          /* a book: a year of an account set, a card book */                                          \
    X(BusinessMonth, 609) /* the business months */                                                                   \
    X(Password, 610)      /* the password dialog */                                                                    \
    X(ToCarry, 612)       /* a carry-over item the open year does not hold yet */                                      \
    X(Carried, 613)       /* a carry-over item the open year holds rows of */                                          \
    X(Operator, 614)      /* an operator */                                                                            \
    X(Setting, 615)       /* a right of an operator, a system parameter */                                             \
    X(Variable, 621)      /* a report variable */                                                                      \
    X(Entry, 622)         /* a row of the report groups and of the print fields */                                     \
    X(Table, 625)         /* a child table, a report of the exchange list */                                           \
    X(Column, 626)        /* a column of a form */                                                                     \
    X(ColumnHead, 627)    /* a column head of a form */                                                                \
    X(PageField, 628)     /* a field of a form's page head or foot */                                                  \
    X(Substation, 680)                                                                                                 \
    X(Line, 681)                                                                                                       \
    X(Transformer, 682)                                                                                                \
    X(Network, 683)       /* the supply network */                                                                     \
    X(Office, 685)        /* business offices, industries' and tariffs' code tables */                                 \
    X(Industry, 686)                                                                                                   \
    X(Tariff, 688)                                                                                                     \
    X(Cross, 700)         /* no: a relation that does not hold, a report that cannot be loaded */                      \
    X(Tick, 701)          /* yes: a relation that holds */                                                             \
    X(FailedCheck, 702)   /* a check that could not run */                                                             \
    X(Unchecked, 703)     /* a check not run yet */

enum class IconId {
#define TQ_ICON_ID(name, number) name = number,
    TQ_ICON_IDS(TQ_ICON_ID)
#undef TQ_ICON_ID
};

// Every icon id, in the order of the list.
inline constexpr IconId kIconIds[] = {
#define TQ_ICON_ID(name, number) IconId::name,
    TQ_ICON_IDS(TQ_ICON_ID)
#undef TQ_ICON_ID
};
