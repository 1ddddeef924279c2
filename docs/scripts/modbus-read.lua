-- A Modbus RTU read of three holding registers from unit 0x11, its answer's CRC checked.
step("read holding registers 0x006B..0x006D", function()
  local request = hex"11 03 00 6B 00 03"
  local crc = modbus_crc(request)
  A:send_bytes(request .. string.char(crc & 0xFF, crc >> 8))
  local answer = A:expect(re"\\x11\\x03\\x06[\\x00-\\xff]{8}", 1000)
  local body = answer:sub(1, -3)
  local got = answer:byte(-2) | (answer:byte(-1) << 8)
  check(got == modbus_crc(body), string.format("the answer's CRC %04X should be %04X", got, modbus_crc(body)))
  log(string.format("registers %02X%02X %02X%02X %02X%02X", answer:byte(4, 9)))
end)
