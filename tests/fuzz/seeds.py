#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora under corpus/<target>/: small inputs, one per thing a target
should start from, named for what they hold. Run it again after changing an input layout."""
import pathlib
import shutil
import struct

here = pathlib.Path(__file__).resolve().parent / "corpus"


def corpus(target, seeds):
    folder = here / target
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


# SendText: short counter, long counter, clock in ms since 1970 (UTC), then the editor text.
def send(text, short=0, long=0, ms=1_700_000_000_123):
    return struct.pack("<iiq", short, long, ms) + text


corpus("fuzz_SendText", {
    "plain": send(b"hello world"),
    "short-counter": send(b"n=:c"),
    "long-counter": send(b"n=:C"),
    "counters-wrap": send(b":c:c:C:C", 0x7FFFFFFF, 0x7FFFFFFF),
    "negative-counters": send(b":c:C", -2147483648, -5),
    "date": send(b":Y-:M-:D"),
    "short-year": send(b":y"),
    "time": send(b":H::N::S.:Z"),
    "unknown-code": send(b":q:0:"),
    "colon-at-end": send(b"abc:"),
    "control": send(b"^M^J^[^@^?"),
    "control-braces": send(b"^{^}"),
    "control-lower": send(b"^a^z"),
    "control-at-end": send(b"x^"),
    "tilde-hex": send(b"~0D~0a~FF"),
    "tilde-not-hex": send(b"~GG~!!"),
    "tilde-cut": send(b"~4"),
    "brace-list": send(b"{02 41 42 03}"),
    "brace-single-digits": send(b"{1 2 A}"),
    "brace-odd-end": send(b"{414}"),
    "brace-unclosed": send(b"{41 42"),
    "brace-empty": send(b"{}"),
    "brace-blanks": send(b"{   }"),
    "brace-escapes-inside": send(b"{:c ^M ~0}"),
    "korean": send("가나다:c".encode("cp949")),
    "high-bytes": send(bytes(range(0x80, 0x100))),
    "all-escapes": send(b":c^M~0D{0A}:Y"),
    "colon-runs": send(b"::::::c"),
    "year-before-1970": send(b":Y:M:D:H:N:S:Z", ms=-62_135_596_800_000),
    "test-string": send(b"{" + b"".join(b"%02X " % v for v in range(256)) + b"}"),
})

# SocketAddress: default port (big-endian), then the address text as UTF-8.
def address(text, port=23):
    return struct.pack(">H", port) + text.encode()


corpus("fuzz_SocketAddress", {
    "ipv4": address("192.168.0.7"),
    "ipv4-port": address("10.0.0.1:2323"),
    "highest-port": address("host:65535"),
    "port-too-high": address("host:65536"),
    "port-zero": address("host:0"),
    "port-leading-zeros": address("host:00023"),
    "port-signed": address("host:+23"),
    "port-word": address("host:telnet"),
    "port-blank": address("host: 23"),
    "colon-only": address(":"),
    "colon-no-port": address("host:"),
    "no-host": address(":23"),
    "blanks": address("  example.org \t"),
    "blanks-only": address("   "),
    "empty": address(""),
    "ipv6": address("fe80::1"),
    "ipv6-bracketed": address("[::1]"),
    "ipv6-port": address("[::1]:8023"),
    "ipv6-unclosed": address("[::1:23"),
    "bracket-then-text": address("[::1]23"),
    "brackets-empty": address("[]:23"),
    "brackets-blank": address("[ ]:23"),
    "brackets-twice": address("[a]]:1"),
    "bracket-inside": address("a[b]:1"),
    "unicode-host": address("호스트:23"),
    "unicode-digits": address("host:٢٣"),
    "unicode-blank": address("host:23\u3000"),
    "default-zero": address("localhost", 0),
    "default-highest": address("localhost", 65535),
    "ipv6-zone": address("fe80::1%eth0"),
    "port-then-nul": address("host:9\0"),
})

# IniFile: section, key, value, another section, another key (NUL-separated), then the content.
def ini(section, key, value, other_section, other_key, content):
    return b"\0".join([section, key, value, other_section, other_key, content])


panel = (b"[comport0]\r\nPort num=0\r\nBaud rate=115200\r\nData bits=8\r\n"
         b"Parity=0\r\nStop bits=1\r\nFlow Control=0\r\n1=3\r\n")
corpus("fuzz_IniFile", {
    "empty-file": ini(b"comport0", b"Baud rate", b"9600", b"comport1", b"Parity", b""),
    "panel-replace": ini(b"comport0", b"Baud rate", b"9600", b"comport0", b"Parity", panel),
    "panel-add-key": ini(b"comport0", b"5", b"-1", b"comport0", b"1", panel),
    "panel-new-section": ini(b"comport1", b"Parity", b"7", b"comport0", b"Parity", panel),
    "case-insensitive": ini(b"COMPORT0", b"baud RATE", b"300", b"ComPort0", b"DATA BITS", panel),
    "lf-only": ini(b"a", b"k", b"v", b"a", b"j", b"[a]\nj=1\nk=2\n"),
    "no-final-newline": ini(b"a", b"new", b"v", b"a", b"k", b"[a]\r\nk=1"),
    "blank-lines": ini(b"a", b"n", b"v", b"b", b"k", b"[a]\r\n\r\nk=1\r\n\r\n\r\n[b]\r\nk=2\r\n"),
    "comments": ini(b"a", b"k", b"v", b"a", b";k", b"; note\r\n[a]\r\n;k=1\r\nk=2\r\n"),
    "blanks-around": ini(b"a", b"k", b"v", b"a", b"j", b"  [ a ]  \r\n  k  =  1  \r\n j = 2 \r\n"),
    "duplicate-section": ini(b"a", b"k", b"v", b"a", b"j", b"[a]\r\nk=1\r\n[a]\r\nj=2\r\n"),
    "duplicate-key": ini(b"a", b"k", b"v", b"a", b"j", b"[a]\r\nk=1\r\nk=2\r\nj=3\r\n"),
    "unclosed-header": ini(b"a", b"k", b"v", b"b", b"k", b"[a\r\nk=1\r\n[b]\r\nk=2\r\n"),
    "keys-before-section": ini(b"a", b"k", b"v", b"", b"k", b"k=0\r\n[a]\r\n"),
    "empty-names": ini(b"", b"", b"v", b"a", b"k", b"[]\r\n=1\r\n[a]\r\nk=2\r\n"),
    "equals-in-value": ini(b"a", b"k", b"x=y", b"a", b"j", b"[a]\r\nj=p=q\r\n"),
    "value-blanks-inside": ini(b"a", b"k", b"a b\tc", b"a", b"k", b""),
    "value-with-newline": ini(b"a", b"k", b"1\r\n[b]\r\nk=2", b"b", b"k", b"[b]\r\nk=3\r\n"),
    "key-looks-like-section": ini(b"a", b"[b]", b"1", b"b", b"k", b"[b]\r\nk=2\r\n"),
    "hex-number": ini(b"a", b"k", b"$FFFFFFFF", b"a", b"k", b"[a]\r\nk=0x10\r\n"),
    "cr-only": ini(b"a", b"k", b"v", b"a", b"j", b"[a]\rj=1\rk=2\r"),
    "binary": ini(b"a", b"k", b"v", b"a", b"j", bytes(range(1, 64)) + b"\xff\xfe[a]\r\nj=\x01\r\n"),
    "korean": ini("설정".encode("cp949"), "값".encode("cp949"), "가".encode("cp949"),
                  b"a", b"k", "[설정]\r\n값=나\r\n".encode("cp949")),
    "long-value": ini(b"a", b"k", b"x" * 300, b"a", b"j", b"[a]\r\nj=1\r\n"),
})

# CrtTextModel: picture and grid (7 bytes), the later ones (7), chunk length, resize flag, text.
def crt(text, scroll=1, cols=80, rows=25, chunk=5, resize=0, later=None):
    first = bytes([scroll, 250, 200, 6, 14, cols, rows])  # width, height in pixels
    return first + (later or first) + bytes([chunk, resize]) + text


corpus("fuzz_CrtTextModel", {
    "line": crt(b"hello\r"),
    "wrap": crt(b"0123456789" * 10, cols=20),
    "scroll": crt(b"a\rb\rc\rd\re\r", rows=3),
    "draw-below": crt(b"a\rb\rc\rd\re\r", scroll=0, rows=3),
    "korean": crt("가나다라\r마바사".encode("cp949")),
    "korean-row-end": crt(b"abc" + "가나".encode("cp949"), cols=4),
    "lead-at-row-end": crt(b"abc\xb0", cols=4),
    "low-trail": crt(b"\x8c\x63\x8c\x63"),
    "unpaired-high": crt(b"\x80\xff\xa1 \xb0"),
    "tiny-picture": bytes([1, 3, 5, 6, 14, 80, 25]) * 2 + bytes([3, 0]) + b"text\rmore text\r",
    "no-picture": bytes([1, 0, 0, 6, 14, 80, 25]) * 2 + bytes([3, 0]) + b"text\r",
    "no-grid": crt(b"text\r", cols=0, rows=0),
    "one-cell": crt(b"abc\rde\r", cols=1, rows=1),
    "grid-wider-than-picture": bytes([1, 30, 60, 6, 14, 90, 30]) * 2 + bytes([7, 0]) + b"x" * 40 + b"\r",
    "resize-smaller": crt(b"line one\rline two\rline three\rfour\r", resize=1,
                          later=bytes([1, 40, 20, 6, 14, 10, 2])),
    "resize-line-height": crt(b"a\rb\rc\rd\r", resize=1, later=bytes([0, 250, 200, 6, 9, 80, 25])),
    "resize-to-nothing": crt(b"a\rb\rc\rd\r", resize=1, later=bytes([1, 0, 0, 6, 14, 0, 0])),
    "control-bytes": crt(bytes(range(0, 32)) + b"\r"),
    "cr-runs": crt(b"\r" * 60, rows=5),
    "chunk-one": crt(b"abcdefghij\rklm", chunk=0),
})

# TelnetCodec: chunk length, then what a peer sends.
corpus("fuzz_TelnetCodec", {
    "plain": b"\x04login: ",
    "iac-iac": b"\x02a\xff\xffb",
    "will-echo": b"\x05\xff\xfb\x01\xff\xfb\x03",
    "do-terminal-type": b"\x05\xff\xfd\x18\xff\xfd\x1f",
    "wont-dont": b"\x05\xff\xfc\x01\xff\xfe\x03",
    "subnegotiation": b"\x03\xff\xfa\x18\x01\xff\xf0after",
    "unterminated-subnegotiation": b"\x07\xff\xfa\x18" + b"x" * 40,
    "compression-start": b"\x04\xff\xfb\x56\xff\xfa\x56\xff\xf0zzz",
    "iac-runs": b"\x01" + b"\xff" * 33,
    "cut-command": b"\x00\xff",
    "go-ahead-nop": b"\x03\xff\xf9\xff\xf1x",
    "cr-nul": b"\x02a\r\x00b\r\n",
    "overlong-subnegotiation": b"\x1fhello\xff\xfa\x18" + b"X" * 20000 + b"INJECTED\xff\xf0world",
    "command-in-subnegotiation": b"\x05\xff\xfa\x18XX\xff\xf1X\xff\xfa\x1fX\xff\xf0",
})

# ComPortOption: chunk length, then what an RFC 2217 server sends to the client.
def sb44(*body):
    return b"\xff\xfa\x2c" + bytes(body).replace(b"\xff", b"\xff\xff") + b"\xff\xf0"


agree = b"\xff\xfd\x00\xff\xfb\x00\xff\xfd\x2c"
corpus("fuzz_ComPortOption", {
    "ser2net-greeting": b"\x05\xff\xfb\x03\xff\xfd\x03\xff\xfb\x01\xff\xfe\x01" + agree + sb44(107, 0),
    "answers": b"\x03" + agree + sb44(101, 0, 3, 0xD0, 0x90) + sb44(102, 8) + sb44(103, 1) + sb44(104, 2)
               + sb44(105, 19) + sb44(105, 16) + sb44(105, 8) + sb44(105, 11) + sb44(105, 9),
    "refusals": b"\x01" + agree + sb44(101, 0, 1, 0xC2, 0) + sb44(104, 1) + sb44(105, 1),
    "notifications": b"\x02" + agree + sb44(107, 0xF3) + sb44(106, 0x1E) + sb44(107, 0x10),
    "escaped-rate": b"\x06" + agree + sb44(101, 0, 0, 0xFF, 0xFF),
    "signature": b"\x04" + agree + sb44(100) + sb44(100, *b"ser2net"),
    "suspend-resume": b"\x07" + agree + sb44(108) + b"data" + sb44(109),
    "malformed": b"\x01" + agree + sb44() + sb44(5, 3) + sb44(101, 0) + sb44(105, 7) + sb44(113, 1),
    "refused-option": b"\x03\xff\xfe\x2c\xff\xfe\x00\xff\xfc\x00",
    "data-with-cr": b"\x02" + agree + b"a\r\x00b\r\n\xff\xffc",
    "data-before-binary": b"\x02a\r\x00b\r" + agree + b"\x00c",
    "oversized": b"\x1f" + agree + b"\xff\xfa\x2c\x6b" + b"\x10" * 5000 + b"\xff\xf0after",
})

# TerminalScreen: chunk length, then what the screen is fed.
corpus("fuzz_TerminalScreen", {
    "text": b"\x04hello\r\nworld",
    "cursor-moves": b"\x03\x1b[5;10Hx\x1b[2Ay\x1b[3Cz",
    "erase": b"\x05abc\x1b[2J\x1b[Kd",
    "attributes": b"\x02\x1b[1;4;7mbold\x1b[0m",
    "colours": b"\x06\x1b[31;42mred\x1b[39;49m",
    "scroll": b"\x08" + b"line\r\n" * 30,
    "wrap": b"\x10" + b"x" * 100,
    "korean": b"\x03" + "가나다".encode("cp949"),
    "korean-at-edge": b"\x03\x1b[1;80H" + "가".encode("cp949"),
    "cut-escape": b"\x00\x1b[",
    "bell-tab-backspace": b"\x02a\x07\tb\x08c",
    "huge-parameters": b"\x04\x1b[99999;99999H\x1b[99999A",
})

# AnswerMatcher: chunk length, rule count, per rule its length and bytes, then the stream.
def answers(chunk, patterns, stream):
    rules = b"".join(bytes([len(p) - 1]) + p for p in patterns)
    return bytes([chunk, len(patterns) - 1]) + rules + stream


corpus("fuzz_AnswerMatcher", {
    "one-rule": answers(3, [b"PING\r"], b"xxPING\rxxPI" + b"NG\r"),
    "overlapping": answers(1, [b"AA"], b"AAAAA"),
    "false-start": answers(2, [b"aab", b"abcabd"], b"aaab abcabcabd"),
    "repeating": answers(5, [b"abab"], b"abababab"),
    "same-end": answers(4, [b"ab", b"b", b"xab"], b"xabab"),
    "binary": answers(7, [b"\x00\xff", b"\xff\xff\xff"], b"\x00\xff\xff\xff\xff\x00\xff"),
    "longest": answers(63, [b"ABCDEFGH", b"HABCDEFG", b"GH", b"H"], b"ABCDEFGHABCDEFGH" * 4),
})

# ViewAssemblers: block length, then the received bytes.
corpus("fuzz_ViewAssemblers", {
    "text": b"\x04hello world, line one\r\nline two\r\n",
    "control-bytes": b"\x03" + bytes(range(0, 40)),
    "every-byte": b"\x10" + bytes(range(256)),
    "line-boundaries": b"\x0f" + b"0123456789abcdef" * 5,
    "one-byte-blocks": b"\x00" + b"ab\x01\x02cd\x7f\x80" * 6,
    "marked-run": b"\x27" + b"\x01" * 150 + b"x",
    "korean": b"\x05" + "가나다라마바사".encode("cp949"),
})

# PlotLineParsers: read length, then the received lines.
corpus("fuzz_PlotLineParsers", {
    "pairs": b"\x05a:1 b:2\r\nroom temp:21.5,rel humidity:40\r\n",
    "csv": b"\x03" + b"1,2.5,-3\n1,,3\n4\n" + b",".join(b"%d" % i for i in range(20)) + b"\n",
    "exponents": b"\x07v:1.5e-3 w:-2E+2\n1e3,2.5E-2\n",
    "garbage": b"\x02boot v1.0\r\n\x00\xff:5\na:\n:\n\n",
    "regex": b"\x04T=21.5 P=1013\n-4C 1200rpm\n",
    "many-labels": b"\x3f" + b" ".join(b"s%d:%d" % (i, i) for i in range(20)) + b"\n",
    "korean": b"\x01" + "온도:21 습도:40\n".encode(),
    "unfinished": b"\x09a:1\na:2\na:",
})

# ScriptArguments: a selector (0 hex, 1 line table, 2 control line, 3 byte pattern, 4 regular
# expression), then the text; a pattern is its text, a zero byte, where new bytes begin, the buffer.
corpus("fuzz_ScriptArguments", {
    "hex": b"\x00" + b"01 03 0000 00 02",
    "hex-odd": b"\x00" + b"01 3",
    "line": b"\x01" + b"baud=9600\ndata=8\nparity=even\nstop=1.5\nflow=rtscts",
    "line-float": b"\x01" + b"baud=115200.0\nstop=2.0",
    "line-wrong": b"\x01" + b"bauds=9600\nparity=x",
    "level-on": b"\x02" + b"on",
    "level-pulse": b"\x02" + b"250",
    "bytes": b"\x03" + b"OK\x00\x02AT\r\nOK\r\n",
    "bytes-straddling": b"\x03" + b"OK\x00\x03xxOK",
    "regex": b"\x04" + b"OK\\r\\n\x00\x00AT\r\nOK\r\n",
    "regex-classes": b"\x04" + b"\\x01\\x03[\\x00-\\xff]{2}\x00\x00\xff\x01\x03\xff\x80",
    "regex-bad": b"\x04" + b"((\x00\x00x",
})

# Framers: rule (0 gap, 1 each read, 2 end, 3 start and end, 4 length, 5 slots), read length,
# bound, rule parameter, five bytes for the rule (delimiters, length extra, slot codes), the stream.
def framing(rule, stream, piece=3, limit=63, parameter=0, rest=b"\0\0\0\0\0"):
    return bytes([rule, piece, limit, parameter]) + rest + stream


corpus("fuzz_Framers", {
    "gap": framing(0, bytes.fromhex("1103006B00037687")),
    "each-read": framing(1, b"one read after another", piece=5),
    "lines": framing(2, b"ab\r\ncd\r\n\r\nno end", parameter=1, rest=b"\r\n\0\0\0"),
    "line-cut-at-bound": framing(2, b"x" * 100 + b"\n", limit=15, rest=b"\n\0\0\0\0"),
    "modbus-ascii": framing(3, b"noise:1103006B00037E\r\n:110306022B0000006455\r\n", parameter=2,
                            rest=b":\0\r\n\0"),
    "length-payload": framing(4, bytes.fromhex("02aabb01cc00"), parameter=0),
    "length-whole-little": framing(4, bytes.fromhex("0500aabbcc0200"), parameter=0x34),
    "length-lies": framing(4, bytes.fromhex("aa01bb03ccff"), parameter=0x21),
    "length-extra": framing(4, bytes.fromhex("7e03616263c1c27e00d1d2"), parameter=1, rest=b"\x02\0\0\0\0"),
    "slots-stx-etx-sum-enter": framing(5, b"zz\x02123456789\x03DD\r\n\x02" b"1\x03" b"31\r\n",
                                       rest=bytes([1, 3, 2, 4, 9])),
    "slots-modbus-crc": framing(5, bytes.fromhex("1103006B00037687"), rest=bytes([3, 10, 0, 0, 0])),
    "slots-lrc": framing(5, b"\x021103006B00037E\x03", rest=bytes([1, 3, 12, 2, 0])),
})

# ModbusDecoder: read length, then frames as a length byte and the unit and PDU.
def modbus(piece, *frames):
    return bytes([piece]) + b"".join(bytes([len(f)]) + f for f in frames)


corpus("fuzz_ModbusDecoder", {
    "read-holding-registers": modbus(5, bytes.fromhex("1103006B0003"), bytes.fromhex("110306022B00000064")),
    "read-coils": modbus(1, bytes.fromhex("110100130013"), bytes.fromhex("110103CD6B05")),
    "write-multiple-registers": modbus(7, bytes.fromhex("11100001000204000A0102"), bytes.fromhex("11100001" "0002")),
    "read-write-multiple": modbus(3, bytes.fromhex("11170003000600 0E000306 00FF00FF00FF"),
                                  bytes.fromhex("11170C00FE0ACD00010003000D00FF")),
    "fifo": modbus(2, bytes.fromhex("111804DE"), bytes.fromhex("11180006000201B81284")),
    "exception": modbus(4, bytes.fromhex("110104A10001"), bytes.fromhex("118102")),
    "lying-counts": modbus(6, bytes.fromhex("110306022B"), bytes.fromhex("110FFFFF000A02CD01")),
    "short": modbus(1, b"", b"\x11", b"\x11\x03"),
    "ascii-looking": modbus(9, b":1103006B00037E\r\n", b":zz\r\n"),
})
