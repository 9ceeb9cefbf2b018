/*
 * Checks how the command line is split between the host and the program it runs, and that what the
 * host can't take is reported by name. Most tests send a list of arguments through a local
 * parse(), which gives back the options together with an error text that is empty on success. Some
 * then pass the options to unused_option() with a front end, to see whether that front end leaves
 * one of them unused. The last tests walk the option table itself and hold the help text, the
 * shell completions and the front end of each option to it.
 */
#include "host/frontend/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "host/app/help_text.h"

namespace {

// Builds an argc and argv from the list. The pointers lead into this function's own copy of the
// strings, so they hold only until it returns.
host::ParsedOptions parse(std::vector<std::string> args) {
  // The program's name takes the place of argv[0]. It goes in before the pointers are taken, since
  // inserting can move the strings.
  args.insert(args.begin(), "drel");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return host::parse_host_options(static_cast<int>(argv.size()), argv.data());
}

TEST(HostOptions, ProgramArgumentsKeepTheirOrder) {
  // The host takes --keys=esc from between the program's arguments. The lone "--" is itself
  // dropped and ends the host's options, so --dump=x after it goes to the program and the host's
  // dump keeps its default "-".
  host::ParsedOptions p = parse({"/Q3", "--keys=esc", "-Fbank.txt", "--", "--dump=x", "/G"});
  ASSERT_TRUE(p.error.empty()) << p.error;
  EXPECT_EQ(p.options.program_args,
            (std::vector<std::string>{"/Q3", "-Fbank.txt", "--dump=x", "/G"}));
  EXPECT_EQ(p.options.keys, "esc");
  EXPECT_EQ(p.options.dump, "-");
}

TEST(HostOptions, Values) {
  host::ParsedOptions p =
      parse({"--frontend=headless", "--dump=out.txt", "--png=s%d.png", "--trace=t.txt",
             "--clock=09:05:07", "--program-dir=/tmp", "--env=ZTDEF=C:\\CFG", "--env=A=1",
             "--scale=3", "--aspect=4:3", "--smooth", "--marks"});
  ASSERT_TRUE(p.error.empty()) << p.error;
  EXPECT_EQ(p.options.frontend, host::Frontend::headless);
  EXPECT_EQ(p.options.dump, "out.txt");
  EXPECT_EQ(p.options.png, "s%d.png");
  EXPECT_EQ(p.options.trace, "t.txt");
  ASSERT_TRUE(p.options.clock.has_value());
  EXPECT_EQ(p.options.clock->hour, 9);
  EXPECT_EQ(p.options.clock->minute, 5);
  EXPECT_EQ(p.options.clock->second, 7);
  EXPECT_EQ(p.options.program_dir, "/tmp");
  // Each --env adds an entry, in the order given. Only the first = ends the option's name, so
  // --env=A=1 has the value A=1.
  EXPECT_EQ(p.options.env, (std::vector<std::string>{"ZTDEF=C:\\CFG", "A=1"}));
  EXPECT_EQ(p.options.scale, 3);
  EXPECT_TRUE(p.options.monitor_shape);
  EXPECT_TRUE(p.options.smooth);
  EXPECT_TRUE(p.options.marks);
  // The defaults: square pixels at a whole scale; --aspect=square undoes 4:3.
  host::ParsedOptions d = parse({"--aspect=4:3", "--aspect=square"});
  EXPECT_FALSE(d.options.monitor_shape);
  EXPECT_FALSE(d.options.smooth);
  EXPECT_FALSE(d.options.marks);
}

TEST(HostOptions, MalformedOptionsAreNamed) {
  // Besides unknown names and values, these cover an hour of one digit, an --env with no = or with
  // nothing before it, a --keys with no argument after it, and a value given to the flag --smooth.
  for (const char* bad : {"--frontend=tty", "--clock=24:00:00", "--clock=9:05:07", "--clock=x",
                          "--env=NOVALUE", "--env==1", "--scale=0", "--bogus", "--keys",
                          "--aspect=16:9", "--aspect=", "--smooth=yes"}) {
    host::ParsedOptions p = parse({bad});
    EXPECT_FALSE(p.error.empty()) << bad;
  }
  EXPECT_NE(parse({"--bogus"}).error.find("--bogus"), std::string::npos);
}

TEST(HostOptions, AValueMayFollowAsTheNextArgument) {
  host::ParsedOptions p = parse({"--keys", "1,esc", "--frontend", "headless", "--dump", "d.txt",
                                 "--clock", "09:05:07", "--env", "A=1", "/Q2"});
  ASSERT_TRUE(p.error.empty()) << p.error;
  EXPECT_EQ(p.options.keys, "1,esc");
  EXPECT_EQ(p.options.frontend, host::Frontend::headless);
  EXPECT_EQ(p.options.dump, "d.txt");
  ASSERT_TRUE(p.options.clock.has_value());
  EXPECT_EQ(p.options.clock->minute, 5);
  EXPECT_EQ(p.options.env, (std::vector<std::string>{"A=1"}));
  EXPECT_EQ(p.options.program_args, (std::vector<std::string>{"/Q2"}));
  // The next argument is the value whatever it looks like; an empty one is a value too.
  EXPECT_EQ(parse({"--keys", "--dump=x"}).options.keys, "--dump=x");
  // Compared with "" this shows the value only; an empty argument must not count as a missing one.
  EXPECT_EQ(parse({"--keys", ""}).options.keys, "");
  // Nothing after the option: named, with both forms.
  const std::string missing = parse({"/Q1", "--png"}).error;
  EXPECT_NE(missing.find("--png needs a value"), std::string::npos) << missing;
}

TEST(HostOptions, ShortHelpAndVersion) {
  // The short forms set the same fields as --help and --version, and may come after a program
  // argument.
  EXPECT_TRUE(parse({"-h"}).options.help);
  EXPECT_TRUE(parse({"/Q1", "-V"}).options.version);
  // After a lone "--" they are the program's.
  host::ParsedOptions p = parse({"--", "-h", "-V"});
  EXPECT_FALSE(p.options.help);
  EXPECT_FALSE(p.options.version);
  EXPECT_EQ(p.options.program_args, (std::vector<std::string>{"-h", "-V"}));
}

TEST(HostOptions, AnUnknownOptionSuggestsTheNearestOne) {
  struct Case {
    const char* arg;
    const char* suggestion;  // empty: none is near enough
  } cases[] = {
      {"--key=esc", "--keys"},
      {"--kyes=esc", "--keys"},
      {"--frontent=window", "--frontend"},
      {"--programdir=/x", "--program-dir"},
      {"--prog=/x", "--program-dir"},
      {"--hlep", "--help"},
      {"--versoin", "--version"},
      {"--scal=2", "--scale"},
      {"--grafics=sixel", "--graphics"},
      {"--bogus", ""},
      {"--x", ""},
      {"--colour=8", ""},
  };
  // The whole argument is passed, value included, so the value must not count against the match:
  // --key=esc still finds --keys. A name cut short is near enough too, as --prog is for
  // --program-dir.
  for (const Case& c : cases) {
    EXPECT_EQ(host::nearest_option(c.arg), c.suggestion) << c.arg;
    const std::string error = parse({c.arg}).error;
    // The error quotes the argument as typed, with its value: unknown option '--kyes=esc'.
    EXPECT_NE(error.find(std::string("unknown option '") + c.arg + "'"), std::string::npos)
        << error;
    // Both sides are true or false: the hint has to be there exactly when a suggestion is
    // expected.
    EXPECT_EQ(error.find("did you mean") != std::string::npos, *c.suggestion != '\0') << error;
  }
}

TEST(HostOptions, AnOptionTheFrontEndDoesNotUseIsNamed) {
  using host::Frontend;
  // Where two options are given, as --keys and --scale for headless, the one expected is the one
  // that front end has no use for. The last case gives four options that the terminal front end
  // accepts together.
  struct Case {
    std::vector<std::string> args;
    Frontend frontend;
    const char* unused;  // empty: every option given is used
  } cases[] = {
      {{"--keys=esc"}, Frontend::headless, ""},
      {{"--keys=esc", "--dump=d", "--png=p"}, Frontend::headless, ""},
      {{"--keys=esc"}, Frontend::terminal, "--keys"},
      {{"--keys", "esc"}, Frontend::window, "--keys"},
      {{"--dump=d"}, Frontend::terminal, "--dump"},
      {{"--png=p"}, Frontend::window, "--png"},
      {{"--scale=3"}, Frontend::window, ""},
      {{"--scale=3"}, Frontend::terminal, "--scale"},
      {{"--keys=esc", "--scale=3"}, Frontend::headless, "--scale"},
      {{"--graphics=sixel"}, Frontend::terminal, ""},
      {{"--graphics", "kitty"}, Frontend::window, "--graphics"},
      {{"--keys=esc", "--graphics=cells"}, Frontend::headless, "--graphics"},
      {{"--trace=t", "--clock=10:00:00", "--env=A=1", "--program-dir=."}, Frontend::terminal, ""},
  };
  for (const Case& c : cases) {
    host::ParsedOptions p = parse(c.args);
    ASSERT_TRUE(p.error.empty()) << p.error;
    const std::string error = host::unused_option(p.options, c.frontend);
    if (*c.unused == '\0') {
      EXPECT_EQ(error, "") << c.args[0];
      continue;
    }
    // Searching back from position 0 can match only at the start, so this asks whether the message
    // begins with the option's name.
    EXPECT_EQ(error.rfind(c.unused, 0), 0u) << error;
    EXPECT_NE(error.find("the " + host::frontend_name(c.frontend) + " front end"),
              std::string::npos)
        << error;
  }
}

TEST(HostOptions, GraphicsOfTheTerminalFrontEnd) {
  EXPECT_EQ(parse({}).options.graphics, host::GraphicsRequest::automatic);
  // The std::pair written out in the first element gives the list its type; bare braces alone
  // would leave nothing to deduce it from.
  for (auto [arg, want] : {std::pair{"--graphics=auto", host::GraphicsRequest::automatic},
                           {"--graphics=cells", host::GraphicsRequest::cells},
                           {"--graphics=sixel", host::GraphicsRequest::sixel},
                           {"--graphics=kitty", host::GraphicsRequest::kitty}}) {
    host::ParsedOptions p = parse({arg});
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.options.graphics, want) << arg;
  }
  // An empty value, a capital letter and an unknown name are all refused, so the choices are
  // matched by case.
  for (const char* bad : {"--graphics=", "--graphics=Sixel", "--graphics=iterm"}) {
    EXPECT_NE(parse({bad}).error.find("--graphics"), std::string::npos) << bad;
  }
}

TEST(HostOptions, NumbersAreDigitsOnly) {
  struct Case {
    std::string arg;
    bool accepted;
  };
  // Signs, spaces and trailing characters are refused, while a leading zero is fine. A scale runs
  // from 1 to 8. 4294967298 is 2^32 + 2, which cut to 32 bits would pass as 2, so the range has to
  // be checked before any such narrowing.
  const Case cases[] = {
      {"--clock=00:00:00", true},    {"--clock=23:59:59", true},   {"--clock=+1:02:03", false},
      {"--clock= 1:02:03", false},   {"--clock=01:+2:03", false},  {"--clock=01: 2:03", false},
      {"--clock=01:02:-3", false},   {"--clock=01:02:03 ", false}, {"--clock=01-02-03", false},
      {"--clock=0x:02:03", false},   {"--clock=12:60:00", false},  {"--clock=12:00:60", false},
      {"--scale=1", true},           {"--scale=8", true},          {"--scale=02", true},
      {"--scale=+2", false},         {"--scale= 2", false},        {"--scale=2 ", false},
      {"--scale=-2", false},         {"--scale=9", false},         {"--scale=2x", false},
      {"--scale=0x2", false},        {"--scale=", false},          {"--scale=99999999999", false},
      {"--scale=4294967298", false},
  };
  for (const Case& c : cases) {
    host::ParsedOptions p = parse({c.arg});
    EXPECT_EQ(p.error.empty(), c.accepted) << c.arg << ": " << p.error;
    if (!c.accepted) {
      // Five characters after the dashes are "clock" or "scale", so a case for an option with a
      // name of another length needs a different check here.
      EXPECT_NE(p.error.find(c.arg.substr(2, 5)), std::string::npos) << p.error;
    }
  }
}

}  // namespace

namespace {

// Reads a file of the source tree byte for byte. One that can't be opened gives an empty string,
// so the searches in it fail rather than the read.
std::string read_source(const std::string& path) {
  std::ifstream in(std::string(DREL_SOURCE_DIR) + "/" + path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The one table of host options is the one --help lists, each with its value's form, and every
// value a completion offers is one it takes (the manual page and the completions are held to
// --help by options_listed.sh).
TEST(HostOptions, TheTableIsWhatTheHelpAndTheCompletionsList) {
  const std::string help = host::kHelpText;
  std::vector<std::string> listed;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    // A line of the help lists an option if it starts with two spaces and a dash; the other lines
    // are passed over.
    if (line.rfind("  -", 0) != 0) continue;
    // Looking for the two dashes steps over a short form such as "-h, ". A listed line without a
    // long name would make substr throw.
    const size_t start = line.find("--");
    // The name ends at the first space or =. If there is neither, the length is huge and substr
    // takes the rest of the line.
    listed.push_back(line.substr(start, line.find_first_of(" =", start) - start));
  }
  std::vector<std::string> table;
  const std::string bash = read_source("share/completion/drel.bash");
  const std::string zsh = read_source("share/completion/_drel");
  for (const host::HostOption& option : host::host_options()) {
    SCOPED_TRACE(option.name);
    table.push_back(option.name);
    // The newline in front ties the entry to the start of a line, so a mention of the option
    // inside other text doesn't count. The value's form follows the = just as the table has it.
    const std::string entry = std::string("\n  ") +
                              (option.name == std::string("--help")      ? "-h, "
                               : option.name == std::string("--version") ? "-V, "
                                                                         : "") +
                              option.name + (option.value ? std::string("=") + option.value : "");
    EXPECT_NE(help.find(entry), std::string::npos) << entry;
    // Flags and options with a free value have no list to compare with the completions.
    if (!option.choices) continue;
    // The bash list must be the table's string, with the same words in the same order.
    EXPECT_NE(
        bash.find(std::string(option.name) + ") COMPREPLY=($(compgen -W '" + option.choices + "'"),
        std::string::npos);
    std::string escaped;
    // A colon separates the fields of a zsh completion spec, so one inside a choice is escaped
    // there: 4:3 becomes 4\:3.
    for (const char* c = option.choices; *c; ++c) escaped += *c == ':' ? "\\:" : std::string(1, *c);
    EXPECT_NE(zsh.find(":(" + escaped + ")'"), std::string::npos) << escaped;
  }
  // Sorted because only the names matter, not their order. Comparing the whole lists also catches
  // a name listed twice or missing on either side.
  std::sort(listed.begin(), listed.end());
  std::sort(table.begin(), table.end());
  EXPECT_EQ(listed, table);
}

// Which front end uses an option comes from the table too.
TEST(HostOptions, AnOptionOfAnotherFrontEndIsNamed) {
  for (const host::HostOption& option : host::host_options()) {
    // Here automatic marks an option that isn't tied to one front end, so there is no other front
    // end to name it.
    if (option.frontend == host::Frontend::automatic) continue;
    SCOPED_TRACE(option.name);
    std::string arg = option.name;
    // A flag goes in bare, since it refuses a value.
    if (option.value) {
      const std::string choices = option.choices ? option.choices : "x";
      // The first of the choices, or all of "x", which has no space. An option with a value but no
      // choices therefore has to accept x, or the check of the parse error below stops the test.
      arg += "=" + choices.substr(0, choices.find(' '));
    }
    host::ParsedOptions p = parse({arg});
    ASSERT_TRUE(p.error.empty()) << p.error;
    for (host::Frontend f :
         {host::Frontend::terminal, host::Frontend::window, host::Frontend::headless}) {
      const std::string error = host::unused_option(p.options, f);
      // No error for the option's own front end, and an error for each of the other two.
      EXPECT_EQ(error.empty(), f == option.frontend) << error;
      if (!error.empty()) {
        EXPECT_EQ(error.rfind(option.name, 0), 0u) << error;
      }
    }
  }
}

}  // namespace
