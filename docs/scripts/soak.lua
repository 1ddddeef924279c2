-- A timed soak loop: a request every 10 ms for the given rounds, each answered in time.
local rounds = 200
local slowest = 0
step("soak " .. rounds .. " exchanges", function()
  for i = 1, rounds do
    A:send("PING " .. i .. "^M")
    local _, ms = A:expect("PONG " .. i .. "\r", 1000)
    if ms and ms > slowest then slowest = ms end
    sleep(10)
  end
  log(string.format("slowest answer %.1f ms", slowest))
end)
