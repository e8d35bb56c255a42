// A DDE client for the plant sample under wine: dde_client SERVICE ARG...,
// where ITEM=VALUE pokes the text VALUE into ITEM, ?ITEM requests ITEM and
// prints ITEM=its text, and !COMMAND executes COMMAND. Waits up to 20 s for
// the server.
#include <windows.h>
#include <ddeml.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Handles nothing, because the transactions below pass a timeout and so run synchronously: their
// results come back as return values. DdeInitializeA still has to be given a callback.
static HDDEDATA CALLBACK Callback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
    return nullptr;
}

// Exits with 2 when no service is named and with 1 when setup, a connection or a transaction
// fails. A failed transaction only sets rc, so the arguments after it are still carried out.
int main(int argc, char** argv) {
    if (argc < 2) return 2;
    DWORD inst = 0;
    if (DdeInitializeA(&inst, Callback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) return 1;
    HSZ service = DdeCreateStringHandleA(inst, argv[1], CP_WINANSI);
    HSZ topic = DdeCreateStringHandleA(inst, "VORN", CP_WINANSI);
    HCONV conv = nullptr;
    for (int i = 0; i < 200 && !conv; ++i) {
        conv = DdeConnect(inst, service, topic, nullptr);
        if (!conv) Sleep(100);
    }
    if (!conv) {
        std::printf("no server %s\n", argv[1]);
        return 1;
    }
    int rc = 0;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        // Under wine a request that follows another in the same conversation
        // goes unanswered until the next transaction: one conversation each.
        if (i > 2) {
            DdeDisconnect(conv);
            conv = DdeConnect(inst, service, topic, nullptr);
            if (!conv) {
                std::printf("server %s gone\n", argv[1]);
                return 1;
            }
        }
        if (arg[0] == '!') {
            std::string cmd = arg.substr(1);
            DWORD result = 0;
            // The size counts the terminating NUL, so the server receives a complete C string. An
            // execute transaction has no item and no clipboard format, hence the null and the 0.
            HDDEDATA ok =
                DdeClientTransaction(reinterpret_cast<LPBYTE>(cmd.data()), DWORD(cmd.size() + 1),
                                     conv, nullptr, 0, XTYP_EXECUTE, 5000, &result);
            std::printf("execute %s %s\n", cmd.c_str(), ok ? "acknowledged" : "refused");
            if (!ok) rc = 1;
        } else if (arg[0] == '?') {
            HSZ item = DdeCreateStringHandleA(inst, arg.c_str() + 1, CP_WINANSI);
            HDDEDATA d =
                DdeClientTransaction(nullptr, 0, conv, item, CF_TEXT, XTYP_REQUEST, 5000, nullptr);
            if (!d) {
                std::printf("request %s failed\n", arg.c_str() + 1);
                rc = 1;
                continue;
            }
            // With a null buffer DdeGetData copies nothing and returns the size of the data.
            DWORD size = DdeGetData(d, nullptr, 0, 0);
            // The extra zero byte ends the text for printf even if the server sent no terminator.
            std::vector<char> text(size + 1, 0);
            DdeGetData(d, reinterpret_cast<LPBYTE>(text.data()), size, 0);
            // The client owns the handle a request returns and frees it once the text is copied.
            DdeFreeDataHandle(d);
            std::printf("%s=%s\n", arg.c_str() + 1, text.data());
        } else {
            // Only the first = separates, so A=b=c pokes b=c into A.
            size_t eq = arg.find('=');
            std::string name = arg.substr(0, eq), value = arg.substr(eq + 1);
            HSZ item = DdeCreateStringHandleA(inst, name.c_str(), CP_WINANSI);
            DWORD result = 0;
            HDDEDATA ok = DdeClientTransaction(reinterpret_cast<LPBYTE>(value.data()),
                                               DWORD(value.size() + 1), conv, item, CF_TEXT,
                                               XTYP_POKE, 5000, &result);
            std::printf("poke %s %s\n", name.c_str(), ok ? "acknowledged" : "refused");
            if (!ok) rc = 1;
        }
    }
    DdeDisconnect(conv);
    DdeUninitialize(inst);
    return rc;
}
