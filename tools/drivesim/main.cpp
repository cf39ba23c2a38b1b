// drivesim: a simulated servo drive answering Modbus RTU on a pseudo-terminal.
// The first line of standard output is the pty's slave path, for a test or a
// user to open; nothing else is written to standard output.

#include "simulateddrive.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <getopt.h>
#include <string>
#include <utility>
#include <vector>

namespace
{

// A program that reopens its port (new settings) closes and opens it again
// at once; the drive ends only when the pty stays closed this long.
constexpr std::chrono::milliseconds PeerGoneGrace(1000);

// Printed to standard output for --help, in place of the pty path. Option names, ranges and
// defaults are repeated here by hand, so a change to the option table or the checks in main()
// needs the same change in this text.
const char Usage[]
    = "Usage: drivesim [options]\n"
      "A simulated servo drive answering Modbus RTU (functions 3, 6, 16) on a\n"
      "pseudo-terminal. Prints the pty's slave path (/dev/pts/N) as the first line\n"
      "of standard output. Ends on SIGTERM, SIGINT or SIGHUP, and when the pty has\n"
      "been opened and then stays closed for a second.\n"
      "\n"
      "  --station N             station address, 1..255 (default 1)\n"
      "  --link PATH             keep a symbolic link PATH to the pty (a stale link\n"
      "                          is replaced; removed on exit)\n"
      "  --registers FILE        initial holding registers, lines \"ADDR VALUE\" in hex\n"
      "                          (e.g. \"1000 000A\"), '#' starts a comment\n"
      "  --drop-every N          no reply to every Nth request (not served either)\n"
      "  --bad-crc-every N       corrupted CRC on every Nth reply\n"
      "  --delay MS              wait MS milliseconds before replying\n"
      "  --delay-register HEX    delay only requests touching this register\n"
      "  --hold-late             with --delay: each reply leaves MS after its own\n"
      "                          request, however many came meanwhile (a lateness that\n"
      "                          holds for a whole table read)\n"
      "  --wrong-station         reply from the next station address\n"
      "  --extra-byte            one extra byte after the CRC of every reply\n"
      "  --split MS              write each reply in two halves, MS ms apart\n"
      "  --exception-register HEX  exception reply to requests touching this register;\n"
      "                          may be repeated for several refused registers\n"
      "  --exception-code N      code of those exception replies, 1..255 (default 2)\n"
      "  --refuse-while REG:WHILE=VALUE  exception reply to requests touching REG while\n"
      "                          register WHILE holds VALUE (all hex; e.g. 1001:1000=A,\n"
      "                          no current set value once enabled); may be repeated\n"
      "  --lost-reply-register HEX  requests touching this register are served but\n"
      "                          their reply is lost (a write done, never confirmed)\n"
      "  --silent-after N        answer the first N requests, then none (not served)\n"
      "  --drop-port-after N     after the Nth request the port goes away (the pty is\n"
      "                          closed, the --link removed, as an unplugged adapter)\n"
      "                          and comes back on a new pty after --port-down\n"
      "  --port-down MS          how long the dropped port stays away (default 2000);\n"
      "                          the --link path then points at the new pty\n"
      "  --count-file PATH       write the number of frames received (valid CRC, any\n"
      "                          station) to PATH after every frame\n"
      "  --live                  live monitor values: while 0x1000 is 10 the speed\n"
      "                          follows the set-point 0x1002, the position, current,\n"
      "                          bus voltage, temperatures and status words follow\n"
      "  --seed N                seed of the live values' noise (default 1)\n"
      "  --live-step MS          every request advances the live values by MS ms of\n"
      "                          drive time instead of the wall clock (reproducible)\n"
      "  --fault REG:MASK        latch fault bits MASK (hex) into fault word REG (1303,\n"
      "                          1325, 130A or 130C) until a fault reset (4 into 1024);\n"
      "                          may be repeated; turns --live on\n"
      "  --fixture-result HEX    board fixture test: a start code (5670 or 5671) written\n"
      "                          into 1024 puts this 32-bit word into 138C (low) and\n"
      "                          138D (high)\n"
      "  --help                  this text\n";

// Accepts text only if all of it is a number within min..max; *value is written on success alone,
// so a caller's default survives a refusal. In base 16 both "1000" and "0x1000" give 4096, while
// "12x" fails because the conversion stops at the x.
bool parseNumber(const char *text, int base, long min, long max, long *value)
{
    if (!text || !*text)
        return false;
    char *end = nullptr;
    // strtol reports overflow through errno and never clears it, so an old error would otherwise
    // make a good number fail.
    errno = 0;
    const long v = std::strtol(text, &end, base);
    if (errno != 0 || *end != '\0' || v < min || v > max)
        return false;
    *value = v;
    return true;
}

// Returns the exit code for main() to pass on: 2 stands for bad arguments or a bad register file,
// 1 for a drive that could not start. The message goes to standard error, so a reader waiting for
// the pty path never takes it for one.
int usageError(const std::string &text)
{
    std::fprintf(stderr, "drivesim: %s\n(see drivesim --help)\n", text.c_str());
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // Starts at 256, above every character code, so that no option collides with the '?'
    // getopt_long returns for an error. The order must match longOptions line by line, because the
    // error text looks up an option's name by its distance from Station.
    enum {
        Station = 256,
        Link,
        Registers,
        DropEvery,
        BadCrcEvery,
        Delay,
        DelayRegister,
        HoldLate,
        WrongStation,
        ExtraByte,
        Split,
        ExceptionRegister,
        ExceptionCode,
        LostReplyRegister,
        SilentAfter,
        DropPortAfter,
        PortDown,
        CountFile,
        Live,
        Seed,
        LiveStep,
        Fault,
        FixtureResult,
        RefuseWhile,
        Help
    };
    // A null flag pointer makes getopt_long return the last field of the entry. New options go at
    // the same place here and in the enum, with Help kept last; the all-zero entry ends the table.
    static const option longOptions[] = {
        { "station", required_argument, nullptr, Station },
        { "link", required_argument, nullptr, Link },
        { "registers", required_argument, nullptr, Registers },
        { "drop-every", required_argument, nullptr, DropEvery },
        { "bad-crc-every", required_argument, nullptr, BadCrcEvery },
        { "delay", required_argument, nullptr, Delay },
        { "delay-register", required_argument, nullptr, DelayRegister },
        { "hold-late", no_argument, nullptr, HoldLate },
        { "wrong-station", no_argument, nullptr, WrongStation },
        { "extra-byte", no_argument, nullptr, ExtraByte },
        { "split", required_argument, nullptr, Split },
        { "exception-register", required_argument, nullptr, ExceptionRegister },
        { "exception-code", required_argument, nullptr, ExceptionCode },
        { "lost-reply-register", required_argument, nullptr, LostReplyRegister },
        { "silent-after", required_argument, nullptr, SilentAfter },
        { "drop-port-after", required_argument, nullptr, DropPortAfter },
        { "port-down", required_argument, nullptr, PortDown },
        { "count-file", required_argument, nullptr, CountFile },
        { "live", no_argument, nullptr, Live },
        { "seed", required_argument, nullptr, Seed },
        { "live-step", required_argument, nullptr, LiveStep },
        { "fault", required_argument, nullptr, Fault },
        { "fixture-result", required_argument, nullptr, FixtureResult },
        { "refuse-while", required_argument, nullptr, RefuseWhile },
        { "help", no_argument, nullptr, Help },
        { nullptr, 0, nullptr, 0 },
    };

    drivesim::DriveOptions options;
    // An alias into options, so everything set through it reaches the drive along with the other
    // options.
    drivesim::DriveFaults &faults = options.faults;
    std::string registerFile;
    // Faults can be injected only once the drive exists, so the pairs wait here until parsing is
    // over and the registers are loaded.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> injected;
    // Reads the global optarg, so it is valid only while handling an option that takes a value.
    // The INT_MAX limit keeps the conversion to int exact, and 0 is refused.
    auto positive = [](int *field) {
        long v = 0;
        if (!parseNumber(optarg, 10, 1, INT_MAX, &v))
            return false;
        *field = int(v);
        return true;
    };
    // Register 0 is a valid address here, which is why an unset register field is recognised by a
    // negative value and not by 0.
    auto hexRegister = [](int *field) {
        long v = 0;
        if (!parseNumber(optarg, 16, 0, 0xFFFF, &v))
            return false;
        *field = int(v);
        return true;
    };
    // Silences getopt_long's own messages, leaving usageError() as the one place that reports a
    // bad command line.
    opterr = 0;
    // The empty short-option string means that only long options are known; something like "-x"
    // ends in the default case.
    for (int c; (c = getopt_long(argc, argv, "", longOptions, nullptr)) != -1;) {
        long v = 0;
        // getopt_long also accepts unambiguous abbreviations, so the name is taken from the table:
        // a bad value after "--stat" is reported under "--station". For '?' there is no entry, and
        // the name stays empty.
        const std::string name = c >= Station && c <= Help ? longOptions[c - Station].name : "";
        // Built before the switch for every option, including those without a value, where optarg
        // is null and must not be appended.
        const std::string bad = "--" + name + ": bad value \"" + (optarg ? optarg : "") + "\"";
        switch (c) {
        case Station:
            if (!parseNumber(optarg, 10, 1, 255, &v))
                return usageError(bad + ", expected 1..255");
            options.station = int(v);
            break;
        case Link:
            options.linkPath = optarg;
            break;
        // Only remembered here; the file is read after parsing, so its place among the options
        // does not matter and the last one given wins.
        case Registers:
            registerFile = optarg;
            break;
        case DropEvery:
            if (!positive(&faults.dropEvery))
                return usageError(bad + ", expected a positive number");
            break;
        case BadCrcEvery:
            if (!positive(&faults.badCrcEvery))
                return usageError(bad + ", expected a positive number");
            break;
        case Delay:
            if (!positive(&faults.delayMs))
                return usageError(bad + ", expected a positive number");
            break;
        case Split:
            if (!positive(&faults.splitMs))
                return usageError(bad + ", expected a positive number");
            break;
        case HoldLate:
            faults.holdLate = true;
            break;
        case DelayRegister:
            if (!hexRegister(&faults.delayRegister))
                return usageError(bad + ", expected a hex register 0..FFFF");
            break;
        // The first register fills the single field, later ones the list: "1001" then "1002"
        // leaves 0x1001 in the field and 0x1002 in the list. The negative start value of the field
        // tells the two cases apart.
        case ExceptionRegister: {
            int reg = -1;
            if (!hexRegister(&reg))
                return usageError(bad + ", expected a hex register 0..FFFF");
            if (faults.exceptionRegister < 0)
                faults.exceptionRegister = reg;
            else
                faults.exceptionRegisters.push_back(reg);
            break;
        }
        case LostReplyRegister:
            if (!hexRegister(&faults.lostReplyRegister))
                return usageError(bad + ", expected a hex register 0..FFFF");
            break;
        case SilentAfter:
            if (!positive(&faults.silentAfter))
                return usageError(bad + ", expected a positive number");
            break;
        case DropPortAfter:
            if (!positive(&options.dropPortAfter))
                return usageError(bad + ", expected a positive number");
            break;
        case PortDown:
            if (!positive(&options.portDownMs))
                return usageError(bad + ", expected a positive number");
            break;
        case CountFile:
            options.countFile = optarg;
            break;
        // Read as decimal, unlike the register options. The upper limit of 255 makes the value fit
        // the one byte it is stored in.
        case ExceptionCode:
            if (!parseNumber(optarg, 10, 1, 255, &v))
                return usageError(bad + ", expected 1..255");
            faults.exceptionCode = std::uint8_t(v);
            break;
        case Live:
            options.live.enabled = true;
            break;
        // Sets the seed alone; live values still need --live or --fault to be switched on.
        case Seed:
            if (!parseNumber(optarg, 10, 0, 0xFFFFFFFFL, &v))
                return usageError(bad + ", expected 0..4294967295");
            options.live.seed = std::uint32_t(v);
            break;
        case LiveStep:
            if (!positive(&options.live.stepMs))
                return usageError(bad + ", expected a positive number");
            break;
        // Parsed as unsigned long long, so the full 32-bit range fits whatever the width of long.
        // The signed 64-bit field then holds even FFFFFFFF as the positive 4294967295.
        case FixtureResult: {
            const std::string text = optarg ? optarg : "";
            char *end = nullptr;
            const unsigned long long word = std::strtoull(text.c_str(), &end, 16);
            if (text.empty() || *end != '\0' || word > 0xFFFFFFFFull)
                return usageError(bad + ", expected a 32-bit hex word");
            options.fixtureResult = std::int64_t(word);
            break;
        }
        // For "1303:4" the colon is at index 4, giving register 0x1303 and mask 0x0004. The
        // missing colon is tested first, and the || chain then skips the substr calls that depend
        // on its position.
        case Fault: {
            const std::string text = optarg ? optarg : "";
            const std::size_t colon = text.find(':');
            long reg = 0;
            long mask = 0;
            if (colon == std::string::npos
                || !parseNumber(text.substr(0, colon).c_str(), 16, 0, 0xFFFF, &reg)
                || !parseNumber(text.substr(colon + 1).c_str(), 16, 0, 0xFFFF, &mask)
                || (reg != 0x1303 && reg != 0x1325 && reg != 0x130A && reg != 0x130C))
                return usageError(bad
                    + ", expected REG:MASK in hex, REG one of 1303, 1325, "
                      "130A, 130C");
            injected.emplace_back(std::uint16_t(reg), std::uint16_t(mask));
            // The latched words reach the registers through the live model, so a fault without it
            // would not show.
            options.live.enabled = true;
            break;
        }
        // In "1001:1000=A" the colon is at 4 and the equals sign at 9, so the pieces are "1001",
        // "1000" (four characters from 5) and "A". The search for '=' begins at the colon, so the
        // separators have to come in that order.
        case RefuseWhile: {
            const std::string text = optarg ? optarg : "";
            const std::size_t colon = text.find(':');
            const std::size_t equals = text.find('=', colon == std::string::npos ? 0 : colon);
            long reg = 0;
            long whileReg = 0;
            long value = 0;
            if (colon == std::string::npos || equals == std::string::npos
                || !parseNumber(text.substr(0, colon).c_str(), 16, 0, 0xFFFF, &reg)
                || !parseNumber(
                    text.substr(colon + 1, equals - colon - 1).c_str(), 16, 0, 0xFFFF, &whileReg)
                || !parseNumber(text.substr(equals + 1).c_str(), 16, 0, 0xFFFF, &value))
                return usageError(bad + ", expected REG:WHILE=VALUE in hex");
            faults.refusedWhile.push_back({ int(reg), int(whileReg), std::uint16_t(value) });
            break;
        }
        case WrongStation:
            faults.wrongStation = true;
            break;
        case ExtraByte:
            faults.extraByte = true;
            break;
        // Leaves at once: options before --help have been checked by now, those after it are not
        // looked at.
        case Help:
            std::fputs(Usage, stdout);
            return 0;
        // Reached for an unknown option, a missing value, or a value given to an option that takes
        // none.
        default:
            return usageError(std::string("unknown option or missing value: ")
                + (optind > 0 && optind <= argc ? argv[optind - 1] : "?"));
        }
    }
    // What is left after the options is a plain argument, and the program takes none.
    if (optind < argc)
        return usageError(std::string("unexpected argument: ") + argv[optind]);
    // Checked after the loop because the two options may come in either order.
    if (options.dropPortAfter > 0 && options.linkPath.empty())
        return usageError("--drop-port-after needs --link: the port comes back under that "
                          "name only");

    // Taken synchronously below; blocked before the server thread starts so
    // that no thread is ever interrupted by them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGHUP);
    // New threads inherit the mask of the thread that creates them, so this has to precede
    // drive.start(). A signal that arrives during start-up stays pending and ends the wait loop
    // below on its first pass.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Whoever read the first line may be gone; a late diagnostic must not kill us.
    std::signal(SIGPIPE, SIG_IGN);

    drivesim::SimulatedDrive drive(options);
    std::string error;
    // Registers are loaded before the start, so the initial values are in place when the port
    // opens. An unreadable file counts as bad input, hence exit code 2.
    if (!registerFile.empty() && !drive.loadRegisters(registerFile, &error)) {
        std::fprintf(stderr, "drivesim: %s\n", error.c_str());
        return 2;
    }
    // The result needs no check: parsing has already limited the register to the four fault words
    // that injectFault() accepts.
    for (const auto &[reg, mask] : injected)
        drive.injectFault(reg, mask);
    if (!drive.start(&error)) {
        std::fprintf(stderr, "drivesim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", drive.slavePath().c_str());
    // Into a pipe or file, standard output is fully buffered, and a newline does not flush it.
    // Without this the reader would wait for the path while the drive waits for the reader.
    std::fflush(stdout);
    // Goes to standard error to keep standard output at one line. Without a link both trailing
    // strings are empty and the line ends after the pty path.
    std::fprintf(stderr, "drivesim: station %d on %s%s%s\n", options.station,
        drive.slavePath().c_str(), options.linkPath.empty() ? "" : ", link ",
        options.linkPath.c_str());

    // Waits for one of two reasons to end, a stop signal or a peer that stays away; both lead to
    // the same orderly stop and exit code 0.
    for (;;) {
        const timespec tick { 0, 100 * 1000 * 1000 };
        // Returns the signal number, or -1 when 100 ms pass without one, which leads on to the
        // peer check. With a grace of 1000 ms the end therefore comes roughly 1.0 to 1.1 s after
        // the pty was closed.
        const int sig = sigtimedwait(&stopSignals, nullptr, &tick);
        if (sig > 0)
            break;
        if (drive.peerClosedFor(PeerGoneGrace))
            break;
    }
    drive.stop();
    return 0;
}
