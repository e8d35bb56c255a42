// Control ids of the knowledge resource dialogs (templates in knowledge.rc).
#pragma once

// Facts Base
#define IDC_KN_NAME 1601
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
#define IDC_KT_LIST 1631
#define IDC_KT_REMOVE 1632

// Add Resource
#define IDC_AD_RESOURCE 1640
#define IDC_AD_SYSTEM 1641
#define IDC_AD_ADD 1642
#define IDC_AD_REMOVE 1643

// Tags and Results
#define IDC_NL_EDIT 1650
#define IDC_NL_LIST 1651
#define IDC_NL_REMOVE 1652
#define IDC_NL_CLOSE 1653

// Result/Opposite
#define IDC_OP_FIRST 1660
#define IDC_OP_SECOND 1661
#define IDC_OP_RESULTS 1662
#define IDC_OP_PAIRS 1663
#define IDC_OP_ADD 1664
#define IDC_OP_REMOVE 1665
#define IDC_OP_CLOSE 1666
