// Control ids of the knowledge resource dialogs (templates in knowledge.rc).
#pragma once

// Facts Base
#define IDC_KN_NAME 1601
// WM_COMMAND handlers take an id from the low word of wParam, so ids must fit in 16 bits.
#define IDC_KN_DESCRIPTION 1602
#define IDC_KN_IDENT 1603
#define IDC_KN_FACTS 1604
#define IDC_KN_TYPE 1605
#define IDC_KN_TYPES 1606
#define IDC_KN_ADDTYPE 1607
#define IDC_KN_UNITS 1608
#define IDC_KN_INF 1609
#define IDC_KN_SUP 1610
#define IDC_KN_STEP 1611
#define IDC_KN_INTERVAL 1612
#define IDC_KN_LOWEST 1613
#define IDC_KN_LOW 1614
#define IDC_KN_NORMAL 1615
#define IDC_KN_HIGH 1616
#define IDC_KN_HIGHEST 1617
#define IDC_KN_REMOVE 1618
#define IDC_KN_CLOSE 1619

// Knowledge Type
#define IDC_KT_TYPE 1630
// Adding and closing have no ids here: the dialog adds on IDOK and closes on IDCANCEL.
#define IDC_KT_LIST 1631
#define IDC_KT_REMOVE 1632

// Add Resource
#define IDC_AD_RESOURCE 1640
#define IDC_AD_SYSTEM 1641
#define IDC_AD_ADD 1642
#define IDC_AD_REMOVE 1643

// Tags and Results
#define IDC_NL_EDIT 1650
// NameListProc serves both dialogs, so both templates must use these same ids.
#define IDC_NL_LIST 1651
#define IDC_NL_REMOVE 1652
#define IDC_NL_CLOSE 1653

// Result/Opposite
#define IDC_OP_FIRST 1660
// The ids of the two edits are also stored as the last focused edit, where 0 means none, so
// neither may be 0.
#define IDC_OP_SECOND 1661
#define IDC_OP_RESULTS 1662
#define IDC_OP_PAIRS 1663
#define IDC_OP_ADD 1664
#define IDC_OP_REMOVE 1665
#define IDC_OP_CLOSE 1666

// DDE
#define IDC_DD_NAME 1670
#define IDC_DD_ITEM 1671
#define IDC_DD_TYPE 1672
#define IDC_DD_ITEMS 1673
#define IDC_DD_REMOVE 1674
#define IDC_DD_CLOSE 1675

// History Length
#define IDC_HL_LEN 1680

// Local Vars
#define IDC_VR_NAME 1690
#define IDC_VR_TYPE 1691
#define IDC_VR_VALUE 1692
#define IDC_VR_VARS 1693
#define IDC_VR_DDE 1694
#define IDC_VR_LOAD 1695
// Add has its own id, as this dialog does nothing on IDOK.
#define IDC_VR_ADD 1696
#define IDC_VR_REMOVE 1697
#define IDC_VR_CLOSE 1698

// Init Facts
#define IDC_IN_VARS 1700
#define IDC_IN_FACTS 1701
#define IDC_IN_FACT 1702
#define IDC_IN_VALUE 1703
#define IDC_IN_CERTAINTY 1704
// Here IDOK is the command that adds.
#define IDC_IN_REMOVE 1705
#define IDC_IN_CLOSE 1706
