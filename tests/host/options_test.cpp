#include "host/frontend/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

host::ParsedOptions parse(std::vector<std::string> args) {
  args.insert(args.begin(), "drel");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return host::parse_host_options(static_cast<int>(argv.size()), argv.data());
}

TEST(HostOptions, ProgramArgumentsKeepTheirOrder) {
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
  EXPECT_EQ(parse({"--keys", ""}).options.keys, "");
  // Nothing after the option: named, with both forms.
  const std::string missing = parse({"/Q1", "--png"}).error;
  EXPECT_NE(missing.find("--png needs a value"), std::string::npos) << missing;
}

TEST(HostOptions, ShortHelpAndVersion) {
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
  for (const Case& c : cases) {
    EXPECT_EQ(host::nearest_option(c.arg), c.suggestion) << c.arg;
    const std::string error = parse({c.arg}).error;
    EXPECT_NE(error.find(std::string("unknown option '") + c.arg + "'"), std::string::npos)
        << error;
    EXPECT_EQ(error.find("did you mean") != std::string::npos, *c.suggestion != '\0') << error;
  }
}

TEST(HostOptions, AnOptionTheFrontEndDoesNotUseIsNamed) {
  using host::Frontend;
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
    EXPECT_EQ(error.rfind(c.unused, 0), 0u) << error;
    EXPECT_NE(error.find("the " + host::frontend_name(c.frontend) + " front end"),
              std::string::npos)
        << error;
  }
}

TEST(HostOptions, GraphicsOfTheTerminalFrontEnd) {
  EXPECT_EQ(parse({}).options.graphics, host::GraphicsRequest::automatic);
  for (auto [arg, want] : {std::pair{"--graphics=auto", host::GraphicsRequest::automatic},
                           {"--graphics=cells", host::GraphicsRequest::cells},
                           {"--graphics=sixel", host::GraphicsRequest::sixel},
                           {"--graphics=kitty", host::GraphicsRequest::kitty}}) {
    host::ParsedOptions p = parse({arg});
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.options.graphics, want) << arg;
  }
  for (const char* bad : {"--graphics=", "--graphics=Sixel", "--graphics=iterm"}) {
    EXPECT_NE(parse({bad}).error.find("--graphics"), std::string::npos) << bad;
  }
}

TEST(HostOptions, NumbersAreDigitsOnly) {
  struct Case {
    std::string arg;
    bool accepted;
  };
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
      EXPECT_NE(p.error.find(c.arg.substr(2, 5)), std::string::npos) << p.error;
    }
  }
}

}  // namespace
