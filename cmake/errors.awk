# Turns error tables (resources/*/*.errors) into a C++ header (-v emit=header) or a message-compiler source
# (-v emit=messages), written to -v out=FILE. A code therefore cannot have a name without having a text.
#
#   namespace LedError                     where the names of this table go
#   0x84161801 BadLed  The text, which     the name "-" gives a text without a constant
#       may go on in indented lines.
#
# Texts show their inserts as %1, %2 ... (a number also as %2!02X!); {frames} stands for the three inserts of a
# failed exchange. The code 0xHHHH0000 is the heading of the family 0xHHHH.

function fail(why) {
    printf "%s:%d: %s\n", FILENAME, FNR, why > "/dev/stderr"
    failed = 1
    exit 1
}

/^(#|$)/ { next }
$1 == "namespace" { space = $2; next }
/^ / { sub(/^ +/, ""); text[count] = text[count] " " $0; next }
{
    if ($1 !~ /^0x8[0-9A-F]+$/ || length($1) != 10 || NF < 3) fail("expected a code, a name and a text")
    if ($1 in seen) fail($1 " is listed twice")
    seen[$1]
    code[++count] = $1
    name[count] = $2
    sub(/^[^ ]+ +[^ ]+ +/, "")
    text[count] = $0
}

function header(i) {
    print "// Generated from an error table in resources/.\n#pragma once\n\n#include <windows.h>\n" > out
    print "namespace " space " {" > out
    for (i = 1; i <= count; i++)
        if (name[i] != "-")
            printf "inline constexpr auto %s = static_cast<HRESULT>(%s); // %s\n", name[i], code[i], text[i] > out
    print "}" > out
}

function messages(i, facility, declared) {
    printf "SeverityNames=(Failure=0x2)\r\nFacilityNames=(" > out
    for (i = 1; i <= count; i++) {
        if (!((substr(code[i], 1, 6) "0000") in seen)) fail(code[i] " has no family heading")
        facility = substr(code[i], 4, 3)
        if (!(facility in declared)) printf " F%s=0x%s", facility, facility > out
        declared[facility]
    }
    printf ")\r\n" > out
    for (i = 1; i <= count; i++) {
        gsub(/\{frames\}/, "[server: %1; request: %2; reply: %3]", text[i])
        printf "MessageId=0x%s\r\nSeverity=Failure\r\nFacility=F%s\r\nLanguage=English\r\n%s\r\n.\r\n",
               substr(code[i], 7), substr(code[i], 4, 3), text[i] > out
    }
}

END {
    if (failed) exit 1
    if (emit == "header") header(); else messages()
}
