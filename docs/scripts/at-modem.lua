-- An AT modem check: the modem answers OK to AT, and its identity to ATI.
step("the modem answers AT", function()
  A:send("AT^M")
  A:expect("OK", 2000)
end)

step("the modem names itself", function()
  A:send("ATI^M")
  local reply = A:expect(re"[^\r\n]+\r\n", 2000)
  log("identity: " .. reply)
  A:expect("OK", 2000)
end)
